#pragma once

#include "core/classtree.h"
#include "core/gridtable.h"

#include <QWidget>
#include <functional>
#include <optional>

class ClassTreeView;
class Database;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TextGridModel;
class TextGridView;
struct MasterListSource;
struct Session;

// What distinguishes one master-data list window from another: names, texts, permissions.
struct MasterListLayout
{
    QString caption;      // window title and module of the log rows
    const char *treeName;
    QString listTitle;    // the grid's title bar
    QString searchHint;   // empty: no search bar
    const char *addName;  // sbAddGuige or sbAddLinker
    QString addHint;
    const char *deleteName;
    QString deleteHint;
    QString addClassHint;   // empty: no class buttons
    QString addModelHint;   // product sub-classes only
    QString editClassHint;
    QString deleteClassHint;
    bool expandButton = false;  // sbtvce 收起/展开
    QString importText;         // empty: no import button
    QString importHint;
    int changePermission = -1;
    int deletePermission = -1;
    int exportPermission = -1;
    QString exportSheet;
    QString exportLog;
};

// The master-data list window: the class tree with its class buttons on the left (import
// under it), the title bar with 新增/删除/导出 and the record grid on the right, the search bar
// over both. Selecting a class lists its records; a search lists the records of every class
// where each word matches; after a change the list is refreshed by the same rule. The
// products, customers, employees and auxiliary lists windows and the two pickers are built on it.
class MasterListWindow : public QWidget
{
    Q_OBJECT
public:
    MasterListWindow(Session &session, const MasterListSource *source, const MasterListLayout &layout, QWidget *parent);
    ~MasterListWindow() override;

    std::optional<TBases> currentClass() const;
    // The current row's key (the key column, else the first configured column); 0 when none.
    qint64 currentRecordId() const;
    QString currentCell(const QString &field) const;
    int currentRow() const;
    TextGridView *grid() const { return advgrid; }
    ClassTreeView *tree() const { return m_tree; }

    // Search with the box's text (nothing for a blank box); the grid then takes the focus.
    void sbsearchClick();
    // After a record was added, changed or deleted: search again when the box holds text,
    // else list the selected class again.
    void refresh();

    // A double click (or, in a picker, Enter) on a row goes here instead of the record editor.
    void setRowChosen(std::function<void(int row)> chosen) { m_rowChosen = std::move(chosen); }
    // Text searched for when the window first shows, instead of selecting the first class.
    void setInitialSearch(const QString &text) { m_initialSearch = text.trimmed(); }
    // Adds a button to the title bar, right of 导出.
    QToolButton *addTitleButton(const char *name, const QString &text, const QString &hint);
    QLineEdit *searchBox() const { return edsearch; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Loads the tree and selects the first node when it has more than one; once, at the first show.
    virtual void FormShow();
    virtual void loadTree() = 0;
    // Lists the class's records (the default: the class list of the source).
    virtual void listClass(const TBases &node);
    void showTable(GridTable table);

    // Commands; the defaults do nothing. Each runs inside run(), which shows database errors.
    virtual void addClassClick() {}
    virtual void addModelClick() {}
    virtual void editClassClick() {}
    virtual void deleteClassClick() {}
    virtual void addRecordClick() {}
    virtual void deleteRecordClick() {}
    virtual void importClick() {}
    virtual void editRecord() {}
    virtual void exportClick();
    // The memo of the export's log row.
    virtual QString exportMemo() const { return {}; }
    // Context menus of the tree and the grid; null: none.
    virtual QMenu *treeMenu() { return nullptr; }
    virtual QMenu *gridMenu() { return nullptr; }

    // Loads the tree again without listing on the way, selects the class again when it is
    // still there (expanded or collapsed), then lists as refresh() does.
    void reloadTree(int selectClassId, bool expanded = true);
    // The shared commands of the popup menus: 删除该分类下所有资料 (administrators), 表格属性设置
    // (administrators), and the pinyin refresh with its two messages.
    void deleteClassRecordsClick();
    void gridSettingsClick(const QString &caption);
    void refreshPinyinClick(const std::function<int(Database &)> &refresh, const QString &done, const QString &failed);
    QAction *addMenuAction(QMenu *menu, const char *name, const QString &text, const std::function<void()> &command);

    void run(const std::function<void()> &command);
    // The permission test with its refusal message; a negative number needs none.
    bool allowed(int permission);
    void log(const QString &function, const QString &memo = QString());
    // Collapses or expands the whole tree and sets sbtvce's text.
    void setTreeExpanded(bool expanded);
    void setListTitle(const QString &text);
    void hideClassCommands();
    void hideRecordCommands();

    Session &m_session;
    const MasterListSource *m_source;
    MasterListLayout m_layout;
    ClassTreeView *m_tree = nullptr;
    TextGridView *advgrid = nullptr;
    TextGridModel *m_model = nullptr;
    GridTable m_table;
    QLineEdit *edsearch = nullptr;
    QLabel *ptitle = nullptr;
    QToolButton *sbaddclass = nullptr, *sbaddmodel = nullptr, *sbedit = nullptr, *sbdelete = nullptr, *sbtvce = nullptr;
    QToolButton *sbAdd = nullptr, *sbDeleteRecord = nullptr, *sbexcel = nullptr, *sbsearch = nullptr;
    QPushButton *sbImport = nullptr;
    QWidget *m_classBar = nullptr;
    QWidget *m_searchBar = nullptr;

private:
    void classSelected();
    void rowChosen(int row);

    bool m_shown = false;
    QString m_initialSearch;
    std::function<void(int row)> m_rowChosen;
    QWidget *m_titleButtons = nullptr;
};
