/*
 * Wraps the product catalogue TfrmProduct as the bill editor's picker. Each showing, setVisible
 * either installs a row handler that posts a BillAddProductEvent to l_BILLHANDLE, in selection
 * mode, or clears the handler. Posting rather than calling lets the editor add the line from its
 * own event handling while the picker stays open.
 */
#include "frmproductselect.h"

#include "billaddproductevent.h"
#include "masterdata/frmproduct.h"

#include <QCoreApplication>
#include <QToolButton>
#include <QVBoxLayout>

TfrmProductSelect::TfrmProductSelect(Session &session, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("frmproductselect"));
    setWindowTitle(QStringLiteral("产品资料"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new TfrmProduct(session, this, TfrmProduct::Mode::Picker);
    layout->addWidget(m_list);
    QToolButton *sbexit = m_list->addTitleButton("sbexit", QStringLiteral("关闭"), QString());
    connect(sbexit, &QToolButton::clicked, this, &QDialog::reject);
    resize(1000, 600);
}

void TfrmProductSelect::setVisible(bool visible)
{
    if (visible) {
        // The search text is applied on every showing.
        m_list->setInitialSearch(l_SQLSTR);
        if (l_Select) {
            m_list->setSelectionTitle();
            m_list->setRowChosen([this](int) {
                const qint64 id = m_list->currentCell(QStringLiteral("FModelID")).toLongLong();
                // No event is posted for a zero id, which is what a missing or non-numeric
                // FModelID gives, or once the editor is gone and the QPointer is null.
                if (id != 0 && l_BILLHANDLE)
                    QCoreApplication::postEvent(l_BILLHANDLE, new BillAddProductEvent(id));
            });
        } else {
            // An empty handler drops one a previous selection-mode showing installed.
            m_list->setRowChosen({});
        }
    }
    QDialog::setVisible(visible);
}
