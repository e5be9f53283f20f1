#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// Answers the next modal window once its loop runs: act gets it when it is a T. Anything else
// (no modal window, or one of another kind) fails the test and is closed, and so is the window
// when act stopped on a fatal failure, so that a wrong dialog fails the test instead of hanging it.
template<typename T>
void AnswerModal(const std::function<void(T *)> &act)
{
    QTimer::singleShot(0, [act] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *w = qobject_cast<T *>(modal);
        if (!w) {
            ADD_FAILURE() << "expected a modal " << T::staticMetaObject.className() << ", found "
                          << (modal ? modal->metaObject()->className() : "none");
            if (modal)
                modal->close();
            return;
        }
        const QPointer<QWidget> guard(w);
        act(w);
        if (::testing::Test::HasFatalFailure() && guard && guard->isVisible())
            guard->close();
    });
}
