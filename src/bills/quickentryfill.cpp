#include "quickentryfill.h"

#include "billdocument.h"
#include "pricelookup.h"
#include "core/database.h"
#include "core/systemparameters.h"

QuickEntryFill::QuickEntryFill(Database &db, const SystemParameters &params) : m_db(db), m_params(params) {}

std::optional<QuickEntryRowFill> QuickEntryFill::select(const QuickEntryItem &item) const
{
    QString id = item.FMODELID.trimmed();
    if (id.isEmpty()) {
        // Items of earlier bills carry no id: find the product by name and guige.
        const QString name = item.FXINGHAO.trimmed();
        const QString guige = item.FGUIGE.trimmed();
        if (name.isEmpty() && guige.isEmpty())
            return std::nullopt;
        // The name index narrows by upper case; the product must match exactly.
        QSqlQuery candidates = m_db.exec(QStringLiteral("select FModelID, FXinghao, FGuige from cqproduct "
                                                        "where upper(FXinghao)=upper(?) and upper(FGuige)=upper(?) order by FModelID"),
                                         {name, guige});
        while (id.isEmpty() && candidates.next())
            if (candidates.value(1).toString() == name && candidates.value(2).toString() == guige)
                id = candidates.value(0).toString();
    }
    bool isNumber = false;
    const qint64 productId = id.toLongLong(&isNumber);
    if (!isNumber)
        return std::nullopt;

    QSqlQuery q = m_db.exec(QStringLiteral("select FBianma, FName, FXinghao, FGuige, FUnit, FUnit2, FLinkProperty1, FLinkProperty2, "
                                           "FLinkProperty3, FLinkProperty4, FLinkProperty5, FXINGHAOPYM, FCBPrice "
                                           "from cqproduct where FModelID=?"),
                            {productId});
    if (!q.next())
        return std::nullopt;

    QuickEntryRowFill fill;
    fill.productId = productId;
    const char *const copied[] = {"FBIANMA", "FNAME", "FXINGHAO", "FGUIGE", "FUNIT", "FUNIT2", "FLINKPROPERTY1", "FLINKPROPERTY2",
                                  "FLINKPROPERTY3", "FLINKPROPERTY4", "FLINKPROPERTY5", "FXINGHAOPYM"};
    for (int i = 0; i < int(std::size(copied)); ++i)
        fill.cells.insert(QString::fromLatin1(copied[i]), q.value(i).toString());
    fill.cells.insert(QStringLiteral("FSHUILV"), m_params.value(QStringLiteral("默认税率")));
    for (const char *cleared : {"FAMOUNT", "FZHEKOU", "FZHEKOUAMOUNT", "FQTY", "FQTY2", "FPRICE2"})
        fill.cells.insert(QString::fromLatin1(cleared), QString());

    if (m_params.value(QStringLiteral("自动填充单据单价")) == QLatin1String("1")) {
        const QVariant cost = q.value(12);
        fill.cells.insert(QStringLiteral("FGRCB"), cost.isNull() ? QString() : QString::number(cost.toDouble(), 'g', 15));
        fill.lookUpPrice = !(fill.cells.value(QStringLiteral("FXINGHAO")).trimmed().isEmpty()
                             && fill.cells.value(QStringLiteral("FGUIGE")).trimmed().isEmpty());
    }
    return fill;
}

std::optional<CellOutcome> QuickEntryFill::fillRow(BillDocument &bill, int row, const QuickEntryItem &item) const
{
    const std::optional<QuickEntryRowFill> fill = select(item);
    if (!fill)
        return std::nullopt;
    for (auto it = fill->cells.begin(); it != fill->cells.end(); ++it)
        bill.setCell(row, it.key(), it.value());
    CellOutcome outcome;
    outcome.value = bill.cell(row, QStringLiteral("FXINGHAOPYM"));
    outcome.totalsChanged = true;
    if (m_params.value(QStringLiteral("自动填充单据单价")) == QLatin1String("1")) {
        PriceFill prices;
        if (fill->lookUpPrice) {
            prices = PriceLookup(m_db, m_params)
                         .fill(bill.cell(row, QStringLiteral("FXINGHAO")).trimmed(), bill.cell(row, QStringLiteral("FGUIGE")).trimmed(),
                               bill.header(QStringLiteral("fcs")).trimmed(), false);
            if (prices.ended)
                return outcome;
        }
        bill.setCell(row, QStringLiteral("FPRICE"), prices.price);
        bill.setCell(row, QStringLiteral("FPRICE2"), prices.secondPrice);
    }
    outcome.nextField = QStringLiteral("FQTY");
    return outcome;
}
