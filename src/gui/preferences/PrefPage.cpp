#include "gui/preferences/PrefPage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace quorvalen::gui {

CPrefPage::CPrefPage(settings::CAppSettings& settings, help::Topic helpTopic, QWidget* parent)
    : CToDoPropertyPage(parent)
    , m_settings(settings)
    , m_helpTopic(helpTopic)
{}

void CPrefPage::setModified(bool modified)
{
    m_modified = modified;
    if (modified) {
        emit changed();
    }
}

void CPrefPage::watch(QAbstractButton* button)
{
    // Clicks only: filling the page from the settings is no change.
    connect(button, &QAbstractButton::clicked, this, [this] { setModified(true); });
}

void CPrefPage::watch(QLineEdit* edit)
{
    connect(edit, &QLineEdit::textEdited, this, [this] { setModified(true); });
}

void CPrefPage::watch(QPlainTextEdit* edit)
{
    // The page fills the edit before it watches it, so every later change is the user's.
    connect(edit, &QPlainTextEdit::textChanged, this, [this] { setModified(true); });
}

void CPrefPage::watch(QComboBox* list)
{
    connect(list, &QComboBox::activated, this, [this] { setModified(true); });
}

QPushButton* CPrefPage::pageButton(const QString& text, const QString& name)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace quorvalen::gui
