#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Database;
class SystemParameters;

// The rules of the settings dialog TFRMSYSSETTING: what its numbered fields default to, the
// checks of "确定" in their order, and the save of every parameter with the company row. The
// checks use ParameterRules, so `vordex-cli param set` refuses with the same words.
class SystemSettings
{
public:
    // The dialog's pages, in tab order.
    enum class Page { Basic, Billing, Other, Numbering, Company };
    static QString pageCaption(Page page);
    // The page that shows a parameter.
    static Page pageOf(const QString &parameter);

    // The parameters the dialog writes, in the order it writes them.
    static const QStringList &savedParameters();
    // The company row's columns (cqcompanyinfo, FItemID 1) with their captions, in save order.
    struct CompanyField
    {
        QString column;
        QString caption;
    };
    static const QList<CompanyField> &companyFields();
    // "单据编号方式": item n stores "n".
    static const QStringList &numberingSchemes();

    // 1234.56 in the pattern, as the example label shows it (an empty pattern counts as
    // "#0.00"); *ok is false, and the example empty, for a pattern that is not offered.
    static QString precisionExample(const QString &pattern, bool *ok);

    struct Refusal
    {
        QString message;
        QString parameter;  // the field to focus
        Page page;
    };
    // What the dialog hands to "确定": the value of every saved parameter as its controls show
    // it (a choice with nothing selected carries the stored value), and whether backup at exit
    // and quantity derivation are chosen. Empty numbered fields take their defaults here.
    struct Input
    {
        QHash<QString, QString> values;
        bool backupAtExit = false;
    };
    // Fills the defaults into input and checks it in the dialog's order; the first refusal,
    // or nullopt when everything may be saved.
    static std::optional<Refusal> check(Input &input, const SystemParameters &current);

    explicit SystemSettings(Database &db);

    // The company row by column; empty texts when the row is missing.
    QHash<QString, QString> company() const;
    // Checks, then writes every parameter and the company row in one transaction and, once it
    // is committed, the values in memory. Returns the refusal when the checks fail.
    std::optional<Refusal> save(Input input, const QHash<QString, QString> &company, SystemParameters &params);

    // A new company logo from a file: any picture the program can read, stored under
    // "COMLOGO.gif". False with the message when the file is no picture or cannot be read.
    bool storeLogo(const QString &appFolder, const QString &path, QString *message);

    // "重新注册打印控件": the report engine's self-check; the message to show and whether it passed.
    static bool checkReportEngine(QString *message);
    // "升级数据库": runs the due schema migrations; the message to show and whether it passed.
    bool upgradeDatabase(QString *message);

private:
    Database &m_db;
};
