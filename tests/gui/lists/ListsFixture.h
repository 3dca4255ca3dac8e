#pragma once

#include <vector>

#include <QPoint>
#include <QTest>

#include "gui/lists/ItemListMenu.h"
#include "gui/views/ItemListCtrl.h"
#include "support/AccountFixture.h"

namespace quorvalen::gui::test {

// Records every request for a list's menu instead of opening one.
class RecordingListMenu final : public ItemListMenu
{
public:
    struct Request
    {
        CItemListCtrl* list;
        QPoint globalPos;
        MenuAnchor anchor;
    };

    void openListMenu(CItemListCtrl& list, const QPoint& globalPos, MenuAnchor anchor) override
    {
        requests.push_back({&list, globalPos, anchor});
    }

    std::vector<Request> requests;
};

// The titles of a list's rows as they show, top to bottom.
inline std::vector<std::string> rowTitles(const CItemListCtrl& list)
{
    std::vector<std::string> titles;
    for (int row = 0; row < list.model()->rowCount(); ++row) {
        titles.push_back(list.model()->index(row, 0).data().toString().toStdString());
    }
    return titles;
}

// Clicks a row of a list, with the modifiers given.
inline void clickRow(CItemListCtrl& list, int row, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(
        list.viewport(), Qt::LeftButton, modifiers, list.visualRect(list.model()->index(row, 0)).center());
}

} // namespace quorvalen::gui::test
