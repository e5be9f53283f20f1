/*
 * A modal dialog for system settings, built from five tab pages that each return their own widget.
 * The grid helpers place one captioned control in a row and tie it to the name of the parameter it
 * stores, through the Choice, Field and Combo entries. The company fields, the logo label and the
 * bill-type grid backed by m_billTable are held apart from those lists. input() gathers the values
 * into a SystemSettings::Input, and saved() reports m_saved to the caller after the dialog closes.
 */
#pragma once

#include "admin/systemsettings.h"
#include "core/gridtable.h"
#include "printing/hiddenswitch.h"

#include <QDialog>
#include <QHash>
#include <QList>

// These forward declarations are enough because the header only holds pointers and references to
// these types, so it needs none of their definitions.
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QVBoxLayout;
class QGridLayout;
class QGroupBox;
class QRadioButton;
class TextGridModel;
class TextGridView;
struct Session;

// 系统设置: every system parameter, the company data and logo, the print parameters and the
// bill types. "确定" checks and saves everything at once; "取消" writes nothing.
class TFRMSYSSETTING : public QDialog
{
    Q_OBJECT
public:
    TFRMSYSSETTING(Session &session, QWidget *parent = nullptr);
    ~TFRMSYSSETTING() override;

    bool saved() const { return m_saved; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A group of options that stores one parameter: the option ticked, or the stored value
    // when none is (its value matched no option).
    struct Choice
    {
        QString parameter;
        // The button group holds the radio buttons of one parameter, so that ticking one of them
        // clears the others.
        QButtonGroup *group;
        // Each radio button is paired with the text stored for the parameter when that button is
        // ticked.
        QList<QPair<QRadioButton *, QString>> options;
    };
    struct Field
    {
        QString parameter;
        QLineEdit *edit;
    };
    struct Combo
    {
        QString parameter;
        QComboBox *box;
    };

    QWidget *basicPage();
    QWidget *billingPage();
    QWidget *otherPage();
    QWidget *numberingPage();
    QWidget *companyPage();

    // The low and high bounds give the range of whole numbers the field is for.
    QLineEdit *numberField(QGridLayout *grid, int row, const char *name, const QString &caption, const QString &parameter, int low, int high);
    QLineEdit *textField(QGridLayout *grid, int row, const char *name, const QString &caption, const QString &parameter);
    // Each option tuple carries an object name and two texts for one radio button, and all of them
    // join one Choice for the given parameter.
    void choice(QGridLayout *grid, int row, const QString &caption, const QString &parameter,
                const QList<std::tuple<const char *, QString, QString>> &options);
    void yesNo(QGridLayout *grid, int row, const QString &caption, const char *prefix, const QString &parameter);
    QComboBox *combo(QGridLayout *grid, int row, const char *name, const QString &caption, const QString &parameter, const QStringList &items,
                     bool editable);
    void precisionLeft(QComboBox *box, QLabel *example);

    void loadValues();
    void loadBillTypes();
    void loadLogo();
    SystemSettings::Input input() const;
    void btnsaveClick();
    void sbbilleditClick();
    void logoDoubleClick();
    void btnprintregisterClick();
    void Button1Click();

    Session &m_session;
    QTabWidget *m_pages = nullptr;
    QList<Choice> m_choices;
    QList<Field> m_fields;
    QList<Combo> m_combos;
    QHash<QString, QWidget *> m_focusOf;  // parameter -> its control
    QHash<QString, QLineEdit *> m_company;
    QCheckBox *cbtiaomastart = nullptr;
    QLineEdit *AUTOBACKUPDirectory = nullptr;
    QRadioButton *AUTOBACKUP_yes = nullptr;
    QLabel *APLOGO = nullptr;
    QComboBox *cbBILLNOSTYLE = nullptr;
    GridTable m_billTable;
    TextGridModel *m_billModel = nullptr;
    TextGridView *billgrid = nullptr;
    // This stays false until a save succeeds, and saved() exposes it.
    bool m_saved = false;
};
