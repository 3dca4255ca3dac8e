#pragma once

#include <QDialog>

#include "core/base/Clock.h"
#include "core/finders/FindItems.h"
#include "core/model/AccountPorts.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace quorvalen::model {
class CToDoAccount;
}
namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::gui {

class CItemListCtrl;
class ItemListMenu;

// Find Items: searches every group of the account by text, by a date range or by a fixed
// condition and lists what it finds, where the list's menu acts on the rows. Each run starts from
// the same values; only the list's sort column is kept.
class CFindItemsDlg final : public QDialog
{
    Q_OBJECT

public:
    enum class Kind
    {
        Text,
        Date,
        Special,
    };

    CFindItemsDlg(model::CToDoAccount& account,
                  settings::CAppSettings& settings,
                  model::UserPrompts& prompts,
                  const Clock& clock,
                  ItemListMenu& menu,
                  QWidget* parent = nullptr);
    CFindItemsDlg(const CFindItemsDlg&) = delete;
    CFindItemsDlg& operator=(const CFindItemsDlg&) = delete;
    ~CFindItemsDlg() override;

    // What the controls ask for now.
    [[nodiscard]] finders::FindCriteria criteria() const;
    // Runs the search and replaces the rows with what it found.
    void find();
    // The text of the search, kept by the caller from one run of the dialog to the next.
    void setSearchText(const QString& text);
    [[nodiscard]] QString searchText() const;

    // The controls, for tests and for the program's own wiring.
    struct Controls
    {
        QRadioButton* textKind;
        QRadioButton* dateKind;
        QRadioButton* specialKind;
        QLabel* textLabel;
        QLineEdit* text;
        QLabel* inLabel;
        QComboBox* field;
        QComboBox* dateField;
        QLabel* dateLabel;
        QLabel* boundsLabel;
        QCheckBox* earliest;
        QDateEdit* earliestDate;
        QTimeEdit* earliestTime;
        QCheckBox* latest;
        QDateEdit* latestDate;
        QTimeEdit* latestTime;
        QLabel* conditionLabel;
        QComboBox* condition;
        QPushButton* find;
        QPushButton* done;
        QLabel* status; // "No items found." after a search that found nothing
    };
    [[nodiscard]] const Controls& controls() const { return m_controls; }
    [[nodiscard]] CItemListCtrl& list() const { return *m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QLayout* buildTextRows();
    QLayout* buildDateRows();
    QLayout* buildSpecialRow();
    void setInitialValues();
    void updateEnabled();
    [[nodiscard]] Kind kind() const;
    void addHelp();

    model::CToDoAccount& m_account;
    settings::CAppSettings& m_settings;
    const Clock& m_clock;
    ItemListMenu& m_menu;
    Controls m_controls{};
    CItemListCtrl* m_list;
};

} // namespace quorvalen::gui
