#include "gui/dialogs/ToDoPropertyPage.h"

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
    if (!m_visited) {
        m_visited = true;
        initialise();
    }
    pageShown();
}

} // namespace quorvalen::gui
