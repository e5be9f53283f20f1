/*
 * Product window: a RecordForm of the main fields, a picture panel, five linked properties and a
 * foldable group of twenty memo fields, each field bound to a column. FormShow relabels fields
 * from configuration, fills both unit lists and, for an existing product, loads its values and
 * picture, then restores the fold from setting.ini. btnYESClick gathers every ProductEditing
 * column and loops check and save until the product is stored, refused, or a repeat is declined.
 * It hands the key back through l_ModelID and l_IFOK.
 */
#include "frmaddguige.h"

#include "ui/session.h"
#include "core/databaseerror.h"
#include "core/inifile.h"
#include "masterdata/auxiliarylist.h"
#include "masterdata/productediting.h"
#include "masterdata/recordphoto.h"
#include "ui/dialogbutton.h"
#include "ui/filedialog.h"
#include "ui/msg.h"
#include "ui/photopanel.h"
#include "ui/recordform.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The main block, three fields a row.
const QList<RecordForm::Field> kMain = {
    {"edXinghao", "产品名称:", "FXinghao"},        {"edGuige", "规格:", "FGuige"},           {"edname", "产品描述:", "FName"},
    {"edBianma", "产品编码:", "FBianma"},          {"edtiaoma", "条码:", "ftiaoma"},         {"edUnit", "单位:", "FUnit", RecordForm::Combo},
    {"edUnit2", "单位2:", "FUnit2", RecordForm::Combo}, {"edWeight", "产品单重:", "FWeight"}, {"edJIANQTY", "件数:", "FJIANQTY"},
    {"edFactoryPrice", "出厂价:", "FFactoryPrice"}, {"edcbprice", "成本价:", "FCBPrice"},    {"edTCL", "提成率:", "FTCL"},
    {"edSalePrice1", "销售价1:", "FSalePrice1"},   {"edSalePrice2", "销售价2:", "FSalePrice2"}, {"edSalePrice3", "销售价3:", "FSalePrice3"},
    {"edSalePrice4", "销售价4:", "FSalePrice4"},   {"edSalePrice5", "销售价5:", "FSalePrice5"}, {"edMinstock", "最小库存:", "FMinStock"},
    {"edMaxstock", "最大库存:", "FMaxStock"},
};

// Names, labels and columns of the numbered fields, kept alive for RecordForm::Field.
QList<RecordForm::Field> numberedFields(const char *name, const char *label, const char *column, int count)
{
    // RecordForm::Field keeps bare char pointers, so the bytes live in this static list for the
    // rest of the program. For name "edMemo", label "备注", column "FMemo" and n 3, the entries are
    // "edMemo3", "备注3:" and "FMemo3".
    static QList<QByteArray> texts;
    QList<RecordForm::Field> fields;
    for (int n = 1; n <= count; ++n) {
        texts.append(QByteArray(name) + QByteArray::number(n));
        const char *fieldName = texts.last().constData();
        texts.append(QByteArray(label) + QByteArray::number(n) + ':');
        const char *fieldLabel = texts.last().constData();
        texts.append(QByteArray(column) + QByteArray::number(n));
        fields.append({fieldName, fieldLabel, texts.last().constData()});
    }
    return fields;
}

QString settingsFile(const Session &session)
{
    return session.appFolder + QStringLiteral("setting.ini");
}

} // namespace

TfrmAddGuige::TfrmAddGuige(Session &session, QWidget *owner)
    : RecordDialog(owner), m_session(session)
{
    setObjectName(QStringLiteral("frmaddguige"));
    setWindowTitle(QStringLiteral("产品资料"));
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(6);

    auto *top = new QHBoxLayout;
    auto *mainGrid = new QGridLayout;
    mainGrid->setHorizontalSpacing(6);
    mainGrid->setVerticalSpacing(4);
    // Three fields to a row, in kMain's order.
    m_form->addFields(mainGrid, kMain, 3);
    top->addLayout(mainGrid, 1);

    // The picture: 180*180 with its two commands.
    m_photo = new PhotoPanel(QSize(180, 180),
                             {QStringLiteral("180*180"), QStringLiteral("添加图片"), QStringLiteral("清除图片"),
                              QStringLiteral("必须在编辑状态下才能添加图片，请先保存！"), QStringLiteral("必须在编辑状态下才能清除图片，请先保存！")},
                             this);
    // The panel asks for the key each time it needs it, so it sees the current l_ModelID rather
    // than the value at construction.
    m_photo->bind(RecordPhoto::product(session.db), [this] { return modelId(); });
    top->addWidget(m_photo);
    outer->addLayout(top);

    auto *linkGroup = new QGroupBox(QStringLiteral("关联属性（此处的属性项目会在销售单据中自动关联取值）"), this);
    auto *linkGrid = new QGridLayout(linkGroup);
    linkGrid->setVerticalSpacing(4);
    // Five linked properties at three per row. The memo group below holds twenty at four per row.
    m_form->addFields(linkGrid, numberedFields("edLinkProperty", "关联属性", "FLinkProperty", 5), 3);
    outer->addWidget(linkGroup);

    auto *buttons = new QHBoxLayout;
    sbmore2 = new QToolButton(this);
    sbmore2->setObjectName(QStringLiteral("sbmore2"));
    sbmore2->setText(QStringLiteral("扩展属性"));
    sbmore2->setToolTip(QStringLiteral("更多项目"));
    sbmore2->setCheckable(false);
    buttons->addWidget(sbmore2);
    buttons->addStretch(1);
    auto *btnYES = DialogButton(this, "btnYES", QStringLiteral("确定"));
    auto *btnNO = DialogButton(this, "btnNO", QStringLiteral("取消"));
    buttons->addWidget(btnYES);
    buttons->addWidget(btnNO);
    outer->addLayout(buttons);

    m_memoGroup = new QGroupBox(QStringLiteral("扩展属性"), this);
    m_memoGroup->setObjectName(QStringLiteral("gbmemo"));
    auto *memoGrid = new QGridLayout(m_memoGroup);
    memoGrid->setVerticalSpacing(4);
    m_form->addFields(memoGrid, numberedFields("edMemo", "备注", "FMemo", 20), 4);
    outer->addWidget(m_memoGroup);
    outer->addStretch(1);

    connect(btnYES, &QPushButton::clicked, this, [this] { run([this] { btnYESClick(); }); });
    connect(btnNO, &QPushButton::clicked, this, &QDialog::reject);
    connect(sbmore2, &QToolButton::clicked, this, &TfrmAddGuige::sbmore2Click);
}

void TfrmAddGuige::FormShow()
{
    Database &db = m_session.db;
    const ProductEditing editing(db);
    const QHash<QString, QString> labels = editing.configuredLabels();
    // Configured labels whose key names no field are skipped. A colon is added only if missing, so
    // "重量" becomes "重量:".
    for (auto it = labels.begin(); it != labels.end(); ++it)
        if (QLabel *label = m_form->label(it.key()))
            label->setText(it.value().endsWith(QLatin1Char(':')) ? it.value() : it.value() + QLatin1Char(':'));
    setWindowTitle((l_IFNEW ? QStringLiteral("新增产品  分类:") : QStringLiteral("编辑产品  分类:")) + l_ClassName);

    QStringList units;
    // Both unit combos get the shown text of each cqUnit item.
    for (const auto &item : AuxiliaryList(db, QStringLiteral("cqUnit")).items())
        units.append(item.second);
    m_form->setItems(QStringLiteral("FUnit"), units);
    m_form->setItems(QStringLiteral("FUnit2"), units);
    if (!l_IFNEW) {
        const MasterRecord record = editing.load(modelId());
        // Each loaded value goes into the field bound to its column.
        for (auto it = record.begin(); it != record.end(); ++it)
            m_form->setText(it.key(), it.value());
        try {
            // Only a DatabaseError from the picture is swallowed.
            m_photo->showPicture(RecordPhoto::product(db).load(modelId()));
        } catch (const DatabaseError &) {
            // The picture is a side matter; the product's fields are shown regardless.
        }
    }
    // A missing key reads as "1", which means folded. Any other value, such as the "2"
    // sbmore2Click writes, shows the memo group.
    setExpanded(IniRead(settingsFile(m_session), QStringLiteral("FORMSHOW"), QStringLiteral("PRODUCTEXPAND"), QStringLiteral("1")).trimmed()
                != QLatin1String("1"));
    m_form->focus(QStringLiteral("FXinghao"));
}

void TfrmAddGuige::btnYESClick()
{
    MasterRecord record;
    // Every column is taken trimmed, including ones whose fields the user never touched.
    for (const QString &column : ProductEditing::columns())
        record.insert(column, m_form->text(column).trimmed());
    const ProductEditing editing(m_session.db);
    const QString rule = m_session.params[QStringLiteral("产品重复处理方式")];
    // The save checks again while it holds the writers' lock; a repeat stored by another user
    // since is refused (or asked about) the same way, and the fields keep what was typed.
    bool repeatAccepted = false;
    // The first pass runs with repeatAccepted false. If check or save answers Ask and the user
    // agrees, the loop runs again with repeatAccepted true, so a repeat found by save while
    // holding the lock is asked about like one found earlier. An Ask that arrives after acceptance
    // falls through to the refusal branch.
    for (;;) {
        SaveCheck check = editing.check(record, modelId(), rule, repeatAccepted);
        // On each pass the field shows record's FJIANQTY, the value save will use.
        m_form->setText(QStringLiteral("FJIANQTY"), record.value(QStringLiteral("FJIANQTY")));
        SaveResult saved;
        if (check.outcome == SaveCheck::Passed) {
            saved = editing.save(record, modelId(), l_ClassID, rule, repeatAccepted);
            check = saved.check;
        }
        if (check.outcome == SaveCheck::Ask && !repeatAccepted) {
            if (!Msg::question(this, check.message))
                return;
            repeatAccepted = true;
            continue;
        }
        if (check.outcome != SaveCheck::Passed) {
            Msg::info(this, check.message);
            m_form->focus(check.field);
            return;
        }
        // For a new product this is the key just created, which the caller reads with l_IFOK.
        l_ModelID = QString::number(saved.id);
        l_IFOK = true;
        accept();
        return;
    }
}

bool TfrmAddGuige::isExpanded() const
{
    // isVisibleTo reports the group's own state even before the window is shown, when isVisible
    // would be false.
    return m_memoGroup->isVisibleTo(this);
}

void TfrmAddGuige::setExpanded(bool expanded)
{
    m_memoGroup->setVisible(expanded);
    // The window takes the height its fields need, folded or not, and at least the width they
    // need (before the first show width() is only Qt's default).
    const auto fit = [this] { resize(qMax(width(), sizeHint().width()), sizeHint().height()); };
    // Fitting now and again after the event loop's next turn picks up sizes the layouts settle
    // only once pending events run.
    QTimer::singleShot(0, this, fit);
    fit();
}

void TfrmAddGuige::sbmore2Click()
{
    const bool expand = !isExpanded();
    setExpanded(expand);
    // "2" means expanded and "1" folded, matching how FormShow reads the key.
    IniWrite(settingsFile(m_session), QStringLiteral("FORMSHOW"), QStringLiteral("PRODUCTEXPAND"), expand ? QStringLiteral("2") : QStringLiteral("1"));
}

