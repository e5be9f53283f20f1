/*
 * Wraps the customer list TfrmCustomer in picker mode as a modal dialog. The opener sets
 * l_SearchContent before exec, and each showing passes it to the list. Choosing a row that has a
 * name stores it in l_SelectName and accepts. 关闭 rejects and leaves the name empty.
 */
#include "frmcustomerselect.h"

#include "masterdata/frmcustomer.h"

#include <QToolButton>
#include <QVBoxLayout>

TfrmCustomerSelect::TfrmCustomerSelect(Session &session, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("frmcustomerselect"));
    setWindowTitle(QStringLiteral("客户资料 - 选择"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new TfrmCustomer(session, this, TfrmCustomer::Mode::Picker);
    layout->addWidget(m_list);
    QToolButton *sbexit = m_list->addTitleButton("sbexit", QStringLiteral("关闭"), QString());
    connect(sbexit, &QToolButton::clicked, this, &QDialog::reject);
    // The name column is found by its field name, wherever the settings put it.
    m_list->setRowChosen([this](int row) {
        Q_UNUSED(row);
        const QString name = m_list->currentCell(QStringLiteral("fname"));
        // A row without a name keeps the picker open.
        if (name.isEmpty())
            return;
        l_SelectName = name;
        accept();
    });
    resize(900, 560);
}

void TfrmCustomerSelect::setVisible(bool visible)
{
    // Applied on every showing, so text set just before exec takes effect.
    if (visible)
        m_list->setInitialSearch(l_SearchContent);
    QDialog::setVisible(visible);
}
