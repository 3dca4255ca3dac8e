#pragma once

#include <QFont>
#include <QWidget>

#include "gui/common/HelpTopics.h"

class QBoxLayout;
class QCheckBox;
class QHBoxLayout;
class QPixmap;
class QPushButton;

namespace quorvalen::model {
class CToDoItem;
}

namespace quorvalen::gui {

class CNewItemSheet;

// The base of the item sheet's pages: the bold emphasis font, the hook the sheet calls once it is
// built, and the bookkeeping that lets only pages the user has seen write into the item.
class CToDoPropertyPage : public QWidget
{
    Q_OBJECT

public:
    explicit CToDoPropertyPage(QWidget* parent = nullptr);

    // Called by the sheet right after its own set-up. The base does nothing.
    virtual void attachToSheet(CNewItemSheet& sheet);

    // The page has become the current one: the first time it takes its values, every time it
    // brings what it shows up to date.
    void activate();
    [[nodiscard]] bool visited() const { return m_visited; }

    // On OK, for pages that were shown: writes the page's values into the item.
    virtual void apply(model::CToDoItem& item) = 0;

    // The help topic of the page; 0 for none.
    [[nodiscard]] virtual help::Topic helpTopic() const { return help::None; }

protected:
    // Bold Arial 10 points, for labels a page emphasises.
    [[nodiscard]] const QFont& emphasisFont() const { return m_emphasis; }

    // Building blocks the pages share. Object names let tests find the controls.
    static QCheckBox* namedCheck(const QString& text, const QString& name);
    // A check with its small picture in front.
    static QHBoxLayout* pictureRow(const QPixmap& picture, QCheckBox* check);
    // The right-aligned "Set as Default" button at the bottom of the page.
    static QPushButton* addSetAsDefaultRow(QBoxLayout& layout, const QString& name);

    // First showing: fill the controls from the item or the defaults.
    virtual void initialise() = 0;
    // Every showing, after initialise() the first time.
    virtual void pageShown() {}

private:
    QFont m_emphasis;
    bool m_visited = false;
};

} // namespace quorvalen::gui
