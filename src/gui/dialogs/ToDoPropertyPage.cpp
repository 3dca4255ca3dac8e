/*
 * Keeps track of whether a page has been shown, so that its controls are filled once, on the first
 * activate(), and refreshed on that and each later one, and builds the rows of controls that pages
 * share.
 */
#include "gui/dialogs/ToDoPropertyPage.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace quorvalen::gui {

namespace {

constexpr int EmphasisPoints = 10;

} // namespace

CToDoPropertyPage::CToDoPropertyPage(QWidget* parent)
    : QWidget(parent)
    , m_emphasis(QStringLiteral("Arial"), EmphasisPoints, QFont::Bold)
{}

void CToDoPropertyPage::attachToSheet(CNewItemSheet& /*sheet*/) {}

void CToDoPropertyPage::activate()
{
    // The flag is set before initialise(), so a nested activate() would not fill the controls
    // twice.
    if (!m_visited) {
        m_visited = true;
        initialise();
    }
    pageShown();
}

QCheckBox* CToDoPropertyPage::namedCheck(const QString& text, const QString& name)
{
    // Created without a parent; the page adopts it once its layout is installed there.
    auto* check = new QCheckBox(text);
    check->setObjectName(name);
    return check;
}

QHBoxLayout* CToDoPropertyPage::pictureRow(const QPixmap& picture, QCheckBox* check)
{
    auto* label = new QLabel;
    label->setPixmap(picture);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(check, 1);
    return row;
}

QPushButton* CToDoPropertyPage::addSetAsDefaultRow(QBoxLayout& layout, const QString& name)
{
    auto* button = new QPushButton(QStringLiteral("&Set as Default"));
    button->setObjectName(name);
    button->setAutoDefault(false); // Enter stays with the sheet's OK
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(button);
    layout.addLayout(row);
    return button;
}

} // namespace quorvalen::gui
