/*
 * Shows the print parameters from PrintParameterStore in a grid, with add, edit and delete
 * commands in a strip that starts hidden and is toggled by double-clicks on the panel or its
 * caption. Each command button runs its handler, shows any DatabaseError it throws, and then
 * reloads the list. The grid therefore matches the database after every command, whether it
 * succeeded, failed or was cancelled. m_parameters holds the rows in the same order as m_table, so
 * a grid row index maps straight back to a parameter and its id.
 */
#include "frmprintparameters.h"

#include "frmprintedit.h"
#include "core/databaseerror.h"
#include "core/gridsettings.h"
#include "ui/msg.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

TfrmPrintParameters::TfrmPrintParameters(Database &db, QWidget *parent)
    : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("pprint2"));
    m_caption = new QLabel(QStringLiteral("  送货单抬头信息打印文本"), this);
    m_caption->setObjectName(QStringLiteral("lpprint2"));
    m_caption->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f3b5c; padding: 4px 0;"));
    // The filter sends a double-click on the caption to toggleCommands in eventFilter, which
    // swallows it there.
    m_caption->installEventFilter(this);

    // The column order here must match the order of the values loadParameters appends: row number,
    // id, name, printed text.
    m_table = GridTable({FixedColumn(QStringLiteral("FNO"), QString(), 30, 0), FixedColumn(QStringLiteral("FITEMID"), QStringLiteral("FITEMID"), 0),
                         FixedColumn(QStringLiteral("FNAME"), QStringLiteral("参数名称"), 120),
                         FixedColumn(QStringLiteral("FVALUE"), QStringLiteral("打印文本"), 390)});
    pntgrid = new TextGridView(this);
    pntgrid->setObjectName(QStringLiteral("pntgrid"));
    // The model reads m_table through a pointer, so m_table must stay alive for as long as the
    // model is used.
    m_model = new TextGridModel(&m_table, pntgrid);
    pntgrid->setModel(m_model);
    pntgrid->applyColumnSettings();
    pntgrid->useAsRowList();

    PPRINTEDIT = new QWidget(this);
    PPRINTEDIT->setObjectName(QStringLiteral("PPRINTEDIT"));
    auto *buttons = new QHBoxLayout(PPRINTEDIT);
    buttons->setContentsMargins(0, 4, 0, 0);
    // A local table of buttons, so all three get the same look and the same error handling.
    const struct
    {
        const char *name, *text;
        void (TfrmPrintParameters::*click)();
    } items[] = {{"sbpntnew", "新增", &TfrmPrintParameters::sbpntnewClick},
                 {"sbpntedit", "编辑选中行", &TfrmPrintParameters::sbpnteditClick},
                 {"sbpntdelete", "删除选中行", &TfrmPrintParameters::sbpntdeleteClick}};
    for (const auto &item : items) {
        auto *b = new QToolButton(PPRINTEDIT);
        b->setObjectName(QString::fromLatin1(item.name));
        b->setText(QString::fromUtf8(item.text));
        b->setMinimumWidth(80);
        buttons->addWidget(b);
        // The member-function pointer is captured by value and called on this. Only a
        // DatabaseError is caught here. The list is reloaded after the handler whether it
        // finished, returned early or threw.
        connect(b, &QToolButton::clicked, this, [this, click = item.click] {
            try {
                (this->*click)();
            } catch (const DatabaseError &e) {
                Msg::error(this, e.text());
            }
            loadParameters();
        });
    }
    buttons->addStretch(1);
    // The commands start hidden; only toggleCommands shows them.
    PPRINTEDIT->setVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addWidget(m_caption);
    layout->addWidget(pntgrid, 1);
    layout->addWidget(PPRINTEDIT);
    // If reading fails while the panel is built, the message is shown and m_parameters keeps its
    // empty default.
    try {
        loadParameters();
    } catch (const DatabaseError &e) {
        Msg::error(this, e.text());
    }
}

TfrmPrintParameters::~TfrmPrintParameters()
{
    // The view lets go of the model here, before members such as m_table are destroyed. The child
    // widgets, the view and its model among them, are deleted only later by the QWidget base.
    pntgrid->setModel(nullptr);
}

void TfrmPrintParameters::loadParameters()
{
    // The row current before the reload, or -1 when there is none.
    const int current = pntgrid->currentIndex().row();
    m_parameters = PrintParameterStore(m_db).list();
    m_table.setRowCount(0);
    // The first column numbers the rows from 1; the hidden id column carries the parameter id.
    for (int r = 0; r < m_parameters.size(); ++r)
        m_table.appendRow({QString::number(r + 1), QString::number(m_parameters[r].id), m_parameters[r].name,
                           // The list shows a text of several lines on one.
                           QString(m_parameters[r].value).replace(QLatin1Char('\n'), QLatin1Char(' '))});
    m_model->refreshAll();
    // The row chosen stays chosen (or the one now in its place).
    if (current >= 0 && !m_parameters.isEmpty())
        pntgrid->setCurrentIndex(m_model->index(std::min(current, static_cast<int>(m_parameters.size()) - 1), 2));
}

void TfrmPrintParameters::toggleCommands()
{
    // The strip flips between shown and hidden only on the calls for which m_count.doubleClicked()
    // returns true.
    if (m_count.doubleClicked())
        PPRINTEDIT->setVisible(!PPRINTEDIT->isVisible());
}

void TfrmPrintParameters::mouseDoubleClickEvent(QMouseEvent *event)
{
    toggleCommands();
    QWidget::mouseDoubleClickEvent(event);
}

bool TfrmPrintParameters::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_caption && event->type() == QEvent::MouseButtonDblClick) {
        toggleCommands();
        // Returning true consumes the double-click, so the caption does nothing else with it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

qint64 TfrmPrintParameters::selectedId() const
{
    const QModelIndex current = pntgrid->currentIndex();
    // 0 stands for no selection. It is also returned when the grid row lies beyond m_parameters.
    if (!current.isValid() || current.row() >= m_parameters.size())
        return 0;
    return m_parameters[current.row()].id;
}

void TfrmPrintParameters::sbpntnewClick()
{
    TfrmPrintEdit dialog(m_db, this);
    // l_IFNEW is set before exec, so the dialog starts as a new entry. The result of exec is not
    // used, because the button lambda reloads in any case.
    dialog.l_IFNEW = true;
    dialog.exec();
}

void TfrmPrintParameters::sbpnteditClick()
{
    const qint64 id = selectedId();
    if (id == 0) {
        Msg::info(this, QStringLiteral("请首先选择一个打印参数！"));
        return;
    }
    TfrmPrintEdit dialog(m_db, this);
    dialog.l_IFNEW = false;
    dialog.ITEMID = id;
    dialog.exec();
}

void TfrmPrintParameters::sbpntdeleteClick()
{
    const qint64 id = selectedId();
    if (id == 0) {
        Msg::info(this, QStringLiteral("请首先选择一个打印参数！"));
        return;
    }
    // The row is safe to index here, because selectedId has already checked it against
    // m_parameters.
    const QString name = m_parameters[pntgrid->currentIndex().row()].name;
    if (!Msg::question(this, QStringLiteral("确实要删除打印参数【%1】吗？").arg(name)))
        return;
    // A DatabaseError thrown by remove reaches the button lambda, which shows it.
    PrintParameterStore(m_db).remove(id);
}
