/*
 * Builds one button for each group that DataClearing::groups() returns. A click asks that group's
 * own question, and on yes clears that group's tables through the session's database, showing any
 * DatabaseError as a message. A red warning label and a close button that rejects the dialog come
 * after the buttons.
 */
#include "frmcleardata.h"

#include "ui/session.h"
#include "admin/dataclearing.h"
#include "core/databaseerror.h"
#include "ui/msg.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmClearData::TfrmClearData(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_session(session)
{
    setObjectName(QStringLiteral("frmClearData"));
    setWindowTitle(QStringLiteral("清空账套数据(账套初始化)"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(8);
    for (const DataClearing::GroupInfo &group : DataClearing::groups()) {
        auto *button = new QPushButton(group.caption, this);
        button->setObjectName(group.button);
        button->setMinimumHeight(30);
        // Without auto-default, Enter in the dialog cannot press a clearing button by itself.
        button->setAutoDefault(false);
        layout->addWidget(button);
        // The group and its question are copied by value into the handler, because the click comes
        // long after the loop's reference to the list entry has gone.
        const DataClearing::Group which = group.group;
        const QString question = group.question;
        connect(button, &QPushButton::clicked, this, [this, button, which, question] {
            // A no answer leaves the data untouched.
            if (!Msg::question(this, question))
                return;
            // The button is off while the clearing runs, so a second click cannot start it twice,
            // and it comes back after success or a caught database error.
            button->setEnabled(false);
            try {
                DataClearing::clear(m_session.db, which);
            } catch (const DatabaseError &e) {
                Msg::error(this, e.text());
            }
            button->setEnabled(true);
        });
    }
    auto *lHINT = new QLabel(QStringLiteral("==以上操作不可逆，被清除后的数据不可恢复==\n==删除前，请再次确认是否有必要删除==\n==请谨慎进行以上操作=="), this);
    lHINT->setObjectName(QStringLiteral("lHINT"));
    lHINT->setAlignment(Qt::AlignCenter);
    lHINT->setStyleSheet(QStringLiteral("color: #c00000;"));
    layout->addSpacing(6);
    layout->addWidget(lHINT);
    auto *btnNO = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnNO->setObjectName(QStringLiteral("btnNO"));
    btnNO->setAutoDefault(false);
    connect(btnNO, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(btnNO, 0, Qt::AlignRight);
    setFixedWidth(380);
}
