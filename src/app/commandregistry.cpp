/*
 * Holds the table of commands the main window can run. Each entry gives a command name (a picture
 * button's or menu item's object name), a window class name, a permission column, how the window
 * opens, a text and a factory for the window. standard builds one shared table on first use; find
 * looks a command up by name, and setWindow replaces the class and factory under a name.
 */
#include "commandregistry.h"

#include "frmcleardata.h"
#include "admin/frmmodpwd.h"
#include "admin/frmoperationlog.h"
#include "admin/frmsyssetting.h"
#include "admin/frmuser.h"
#include "billmgmt/frmsalebatch.h"
#include "billmgmt/frmsalebillmanagement.h"
#include "bills/frmsalebill.h"
#include "masterdata/frmassistant.h"
#include "masterdata/frmcustomer.h"
#include "masterdata/frmlinker.h"
#include "masterdata/frmproduct.h"
#include "reports/frmrptsale01.h"
#include "reports/frmrptsale02.h"
#include "reports/frmrptsale10.h"
#include "reports/frmrptsale11.h"
#include "reports/frmrptsale20.h"
#include "reports/frmrptsale21.h"
#include "reports/frmrptsale22.h"

namespace {

using OpenAs = CommandRegistry::OpenAs;
// Short name for NoPermission in the table; btnX4 and mmodifypwd carry it, while several system
// entries use 0.
constexpr int None = CommandRegistry::NoPermission;
// The two texts shared by all entries' fifth column: reports take kReport, the rest kEnter.
const QString kEnter = QStringLiteral("进入功能");
const QString kReport = QStringLiteral("进入报表");

} // namespace

const CommandRegistry &CommandRegistry::standard()
{
    // The lambda runs once, on the first call; a function-local static is initialised
    // thread-safely in C++11 and later and lives until the program ends, so the returned reference
    // stays valid.
    static const CommandRegistry registry = [] {
        CommandRegistry r;
        // find scans in this order and returns the first match, so each name should appear once
        // for a lookup to reach the intended entry.
        r.m_commands = {
            // Home panel picture buttons (the menu 功能菜单 runs the same).
            {QStringLiteral("btnX2"), QStringLiteral("TfrmSaleBill"), 110210, OpenAs::BillEditor, kEnter, WindowOf<TfrmSaleBill>()},
            {QStringLiteral("btnX5"), QStringLiteral("TfrmRptSale11"), 110510, OpenAs::Child, kReport, WindowOf<TfrmRptSale11>()},
            {QStringLiteral("btnX10"), QStringLiteral("TfrmSaleBatch"), 110213, OpenAs::Child, kEnter, WindowOf<TfrmSaleBatch>()},
            {QStringLiteral("btnX11"), QStringLiteral("TfrmSaleBatchUpdateStatus"), 110219, OpenAs::Child, kEnter, WindowOf<TfrmSaleBatchUpdateStatus>()},
            {QStringLiteral("btnX4"), QStringLiteral("Tfrmsalebillmanagement"), None, OpenAs::Child, kEnter, WindowOf<Tfrmsalebillmanagement>()},
            // Master data (the menu 基础资料 runs the same).
            {QStringLiteral("btnB1"), QStringLiteral("TfrmProduct"), 100010, OpenAs::Child, kEnter, WindowOf<TfrmProduct>()},
            {QStringLiteral("btnB2"), QStringLiteral("TfrmCustomer"), 100310, OpenAs::Child, kEnter, WindowOf<TfrmCustomer>()},
            {QStringLiteral("btnB3"), QStringLiteral("TfrmLinker"), 100510, OpenAs::Child, kEnter, WindowOf<TfrmLinker>()},
            {QStringLiteral("btnB6"), QStringLiteral("TfrmAssistant"), 100910, OpenAs::Child, kEnter, WindowOf<TfrmAssistant>()},
            // Reports.
            {QStringLiteral("btnR01"), QStringLiteral("TfrmRptSale01"), 115010, OpenAs::Child, kReport, WindowOf<TfrmRptSale01>()},
            {QStringLiteral("btnR02"), QStringLiteral("TfrmRptSale02"), 115110, OpenAs::Child, kReport, WindowOf<TfrmRptSale02>()},
            {QStringLiteral("btnR03"), QStringLiteral("TfrmRptSale20"), 116110, OpenAs::Child, kReport, WindowOf<TfrmRptSale20>()},
            {QStringLiteral("btnR04"), QStringLiteral("TfrmRptSale21"), 116210, OpenAs::Child, kReport, WindowOf<TfrmRptSale21>()},
            {QStringLiteral("btnR09"), QStringLiteral("TfrmRptSale22"), 116310, OpenAs::Child, kReport, WindowOf<TfrmRptSale22>()},
            {QStringLiteral("btnR10"), QStringLiteral("TfrmRptSale10"), 116410, OpenAs::Child, kReport, WindowOf<TfrmRptSale10>()},
            // 系统功能
            {QStringLiteral("systemsetting"), QStringLiteral("TFRMSYSSETTING"), 0, OpenAs::Modal, kEnter, WindowOf<TFRMSYSSETTING>()},
            {QStringLiteral("mmodifypwd"), QStringLiteral("TfrmModPWD"), None, OpenAs::Modal, kEnter, WindowOf<TfrmModPWD>()},
            {QStringLiteral("nuserpower"), QStringLiteral("TfrmUser"), 0, OpenAs::Modal, kEnter, WindowOf<TfrmUser>()},
            {QStringLiteral("mcleardata"), QStringLiteral("TfrmClearData"), 0, OpenAs::Modal, kEnter, WindowOf<TfrmClearData>()},
            {QStringLiteral("moperationlog"), QStringLiteral("TfrmOperationLog"), 0, OpenAs::Child, kEnter, WindowOf<TfrmOperationLog>()},
        };
        return r;
    }();
    return registry;
}

// Returns a pointer into m_commands, valid while the registry and its list are unchanged; an
// unknown name gives nullptr.
const CommandRegistry::Command *CommandRegistry::find(const QString &name) const
{
    for (const Command &c : m_commands)
        if (c.name == name)
            return &c;
    return nullptr;
}

void CommandRegistry::setWindow(const QString &name, const QString &windowClass, const WindowFactory &create)
{
    // There is no break, so every entry with that name is updated, whereas find stops at the first
    // one.
    for (Command &c : m_commands) {
        if (c.name == name) {
            c.windowClass = windowClass;
            c.create = create;
        }
    }
}
