#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "gui/common/HelpOpener.h"
#include "gui/preferences/PrefMailPage.h"
#include "gui/preferences/PrefNetworkPage.h"

class QDialogButtonBox;
class QTabWidget;

namespace quorvalen::model {
class UserPrompts;
}
namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::gui {

class CPrefPage;

// What the sheet edits and whom it asks.
struct PreferencesContext
{
    settings::CAppSettings& settings;
    std::vector<std::string> groupNames; // of the open account, in account order; empty without one
    model::UserPrompts& prompts;
    HelpOpener help;             // empty: no Help button
    PasswordStore storePassword; // empty: no password field
    NetworkStatus networkStatus; // empty: the Network page says nothing about the listener
};

// The pages of the sheet, in tab order.
enum class PrefPage
{
    General = 0,
    Note = 1,
    Mail = 2,
    Reminders = 3,
    Tray = 4,
    Network = 5,
};

// "Quorvalen - Preferences": six pages over the settings. A page reads the settings when it is
// first shown; OK and Apply write the pages that were shown, in page order, and the parts of the
// program that follow a setting take it from there.
class CPreferencesSheet final : public QDialog
{
    Q_OBJECT

public:
    explicit CPreferencesSheet(PreferencesContext context, QWidget* parent = nullptr);
    ~CPreferencesSheet() override;

    [[nodiscard]] QTabWidget& tabs() const { return *m_tabs; }
    [[nodiscard]] QDialogButtonBox& buttons() const { return *m_buttons; }
    [[nodiscard]] CPrefPage& page(PrefPage which) const;

    void accept() override;
    void reject() override;
    // Writes the shown pages and keeps the sheet open.
    void applyNow();

private:
    void activatePage(int index);
    void updateApply();
    void writePages();
    void openHelp();

    PreferencesContext m_context;
    QTabWidget* m_tabs = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    std::vector<CPrefPage*> m_pages;
    bool m_writing = false;
};

} // namespace quorvalen::gui
