#pragma once

#include "gui/dialogs/ToDoPropertyPage.h"

class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QComboBox;

namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::gui {

// A page of the preferences sheet. It takes its values from the settings the first time it is
// shown and writes them back on OK or Apply; any change the user makes marks it modified, which
// the sheet shows by enabling Apply.
class CPrefPage : public CToDoPropertyPage
{
    Q_OBJECT

public:
    CPrefPage(settings::CAppSettings& settings, help::Topic helpTopic, QWidget* parent = nullptr);

    // Stores what the page shows; only called for pages that were shown. False when the page refused
    // what it shows and stored none of it: it then stays modified.
    virtual bool write() = 0;

    [[nodiscard]] bool modified() const { return m_modified; }
    void setModified(bool modified);

    [[nodiscard]] help::Topic helpTopic() const override { return m_helpTopic; }

    // Preferences edit no item.
    void apply(model::CToDoItem& /*item*/) final {}

signals:
    void changed();

protected:
    [[nodiscard]] settings::CAppSettings& settings() const { return m_settings; }

    // A button of the page itself; Enter stays with the sheet's OK.
    static QPushButton* pageButton(const QString& text, const QString& name);

    // Marks the page modified whenever the user changes the control.
    void watch(QAbstractButton* button);
    void watch(QLineEdit* edit);
    void watch(QPlainTextEdit* edit);
    void watch(QComboBox* list);

private:
    settings::CAppSettings& m_settings;
    help::Topic m_helpTopic;
    bool m_modified = false;
};

} // namespace quorvalen::gui
