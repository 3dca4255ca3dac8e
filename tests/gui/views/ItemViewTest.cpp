// The right pane over a real account: the preview's edits, the header's texts and its click.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ViewsFixture.h"
#include "core/model/FormatTags.h"
#include "gui/controls/NoteEdit.h"
#include "gui/views/InfoPane.h"
#include "gui/views/ItemListCtrl.h"

namespace quorvalen::test {
namespace {

using gui::CInfoPane;

// Works the tree and the pane together as a user would: a node is selected in the tree, the pane
// follows, and edits in the preview are then looked up in the account.
class ItemViewTest : public ViewsFixture
{
protected:
    // Aims past the done circle and the icon, so the click selects the node. Being a real click,
    // it also takes the focus away from the preview.
    void clickLabel(const QModelIndex& index)
    {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, labelOf(index));
    }

    // Puts the text cursor at the start of the preview by a click, as the user would.
    gui::CNoteEdit& focusPreview()
    {
        gui::CNoteEdit& preview = *pane->preview();
        QTest::mouseClick(preview.viewport(), Qt::LeftButton, {}, QPoint(20, 15));
        // The click lands wherever the text happens to be, so Ctrl+Home fixes the cursor before
        // the first character. Typed text then goes in front: "new " before "old" gives "new old".
        QTest::keyClick(&preview, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_TRUE(preview.hasFocus());
        return preview;
    }
};

TEST_F(ItemViewTest, EditingThePreviewThenClickingTheTreeStoresTheMessageFirst)
{
    openAccount(
        {{"Work", {ItemBuilder().title("first").message("old"), ItemBuilder().title("second").message("other")}}});
    const std::uint32_t first = idOf("Work", "first");
    clickLabel(itemNode("Work", QStringLiteral("first")));
    ASSERT_EQ(pane->whatIsShown(), gui::CItemView::PreviewShown);
    // Ids start at 1, so 0 means that the signal never came.
    std::uint32_t shownWhenStored = 0;
    // The slot runs while the signal is being sent, so it catches the item the pane shows at the
    // very moment of storing. Reading shownItemId() after the click would give the second item.
    QObject::connect(pane, &gui::CItemView::previewCommitted, pane, [&] { shownWhenStored = pane->shownItemId(); });

    QTest::keyClicks(&focusPreview(), QStringLiteral("new "));
    clickLabel(itemNode("Work", QStringLiteral("second")));

    EXPECT_EQ(stored("Work", "first").message, "new old");
    EXPECT_EQ(shownWhenStored, first); // stored before the pane moved on
    EXPECT_EQ(pane->shownItemId(), idOf("Work", "second"));
    EXPECT_EQ(pane->preview()->toPlainText(), QStringLiteral("other"));
}

// The editor works with plain line feeds while the message holds \r\n, so a needless store could
// alter the text or mark the group as changed even though nobody typed.
TEST_F(ItemViewTest, SavingStoresThePreviewTextAndAnUnchangedPreviewStoresNothing)
{
    openAccount({{"Work", {ItemBuilder().title("task").message("line one\r\nline two")}}});
    clickLabel(itemNode("Work", QStringLiteral("task")));

    // The preview gets the focus and loses it again without a key typed into the text.
    focusPreview();
    clickLabel(groupNode("Work"));
    EXPECT_FALSE(account->group("Work")->isChanged());
    EXPECT_EQ(stored("Work", "task").message, "line one\r\nline two");

    clickLabel(itemNode("Work", QStringLiteral("task")));
    QTest::keyClicks(&focusPreview(), QStringLiteral(">"));
    // The cursor is still in the preview here, so saving itself has to fetch the pending text
    // before it writes; no click elsewhere does it.
    ASSERT_TRUE(account->save(model::CurrentFormatTag));
    EXPECT_EQ(stored("Work", "task").message, ">line one\r\nline two")
        << "the line breaks of the files, as notes store";
    EXPECT_FALSE(account->group("Work")->isChanged()); // stored, then written
}

TEST_F(ItemViewTest, ChangesMadeElsewhereReachThePreviewAndItsHeader)
{
    // Due exactly at the fixture clock's time, with its reminder switched on.
    openAccount({{"Work", {ItemBuilder().title("task").message("old text").due(1'600'000'000).reminder()}}});
    const std::uint32_t id = idOf("Work", "task");
    clickLabel(itemNode("Work", QStringLiteral("task")));

    // The properties sheet stores a new message: the preview shows it, so that typing there
    // afterwards builds on it rather than bringing the old text back.
    model::CToDoItem edited = stored("Work", "task");
    edited.message = "from the sheet";
    // The account tells the pane about the change as a listener; the test does not touch the pane
    // in between.
    ASSERT_TRUE(account->modifyItem("Work", id, edited, "Work"));
    EXPECT_EQ(pane->preview()->toPlainText(), QStringLiteral("from the sheet"));
    QTest::keyClicks(&focusPreview(), QStringLiteral("> "));
    pane->commitPreview();
    // Had the preview kept its former text, this would store "> old text" and undo the change made
    // in the sheet.
    EXPECT_EQ(stored("Work", "task").message, "> from the sheet");

    // A reminder switched off after it fired: the header says so at once.
    ASSERT_EQ(pane->header()->itemTexts().reminder, QStringLiteral("Yes"));
    ASSERT_TRUE(account->disableReminder("Work", id));
    EXPECT_EQ(pane->header()->itemTexts().reminder, QStringLiteral("No"));
}

TEST_F(ItemViewTest, WithPreviewPaneEditableOffThePreviewIsReadOnlyAndNothingIsStored)
{
    settings.set<settings::Setting::PreviewPaneEditable>(false);
    // The fixture built the pane with editing on, so the new setting has to be applied to it
    // explicitly.
    pane->applyPreferences();
    openAccount({{"Work", {ItemBuilder().title("task").message("keep")}}});
    clickLabel(itemNode("Work", QStringLiteral("task")));

    gui::CNoteEdit& preview = *pane->preview();
    EXPECT_TRUE(preview.isReadOnly());
    preview.setFocus();
    QTest::keyClicks(&preview, QStringLiteral("typed"));
    // Read-only stops the keyboard but not calls from code. Text and modified flag are both set by
    // hand, so that neither an equal text nor an unmodified document can be the reason why nothing
    // is stored.
    preview.setPlainText(QStringLiteral("changed anyway"));
    preview.document()->setModified(true);
    pane->commitPreview();
    // Leaving the item is the second way to a store, after the direct call, and has to be refused
    // as well.
    clickLabel(groupNode("Work"));

    EXPECT_EQ(stored("Work", "task").message, "keep");
    EXPECT_FALSE(account->group("Work")->isChanged());
}

TEST_F(ItemViewTest, HeaderNamesWhatIsShown)
{
    model::CToDoItem weekly = ItemBuilder().title("weekly").priority(3).reminder().due(1'600'000'000);
    // The item keeps the repeat kind as a plain integer, hence the cast. It adds the sentence
    // after "Yes." in the expected texts.
    weekly.reminder.repeat = static_cast<std::int32_t>(model::RepeatKind::Week);
    EXPECT_EQ(pane->header()->bigText(), QStringLiteral("No Account Open"));
    openAccount({{"Work", {weekly, ItemBuilder().title("undated").priority(7)}}});

    // The expected texts are in the order title, due by, priority, reminder. Seconds are dropped,
    // so 12:26:40 reads "12:26 PM"; priority 3 has a name, and 7 falls back to "Unknown".
    struct Case
    {
        const char* title;
        CInfoPane::ItemTexts expected;
    };
    for (const Case& c : {Case{"weekly",
                               {QStringLiteral("weekly"),
                                QStringLiteral("12:26 PM, 09/13/20"),
                                QStringLiteral("High"),
                                QStringLiteral("Yes.  Remind me once a week")}},
                          Case{"undated",
                               {QStringLiteral("undated"),
                                QStringLiteral("No 'Due By' date set"),
                                QStringLiteral("Unknown"),
                                QStringLiteral("No")}}}) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(tree->selectItem("Work", idOf("Work", c.title)));
        const CInfoPane::ItemTexts& shown = pane->header()->itemTexts();
        EXPECT_EQ(pane->header()->kind(), CInfoPane::ItemKind);
        EXPECT_EQ(shown.title, c.expected.title);
        EXPECT_EQ(shown.dueBy, c.expected.dueBy);
        EXPECT_EQ(shown.priority, c.expected.priority);
        EXPECT_EQ(shown.reminder, c.expected.reminder);
    }

    tree->selectGroup("Work");
    EXPECT_EQ(pane->header()->kind(), CInfoPane::GroupKind);
    EXPECT_EQ(pane->header()->bigText(), QStringLiteral("Work"));
    EXPECT_EQ(pane->header()->summary(), QStringLiteral("2 items"));
    // The group stays selected while the calendar is shown. Its heading takes the day from the
    // fixture clock, and going back to the items brings the group's name up again.
    pane->setContentMode(views::ContentMode::Calendar);
    EXPECT_EQ(pane->whatIsShown(), gui::CItemView::CalendarShown);
    EXPECT_EQ(pane->header()->bigText(), QStringLiteral("Calendar (Sunday, September 13, 2020)"));
    pane->setContentMode(views::ContentMode::Items);
    EXPECT_EQ(pane->header()->bigText(), QStringLiteral("Work"));
    // The header has to drop the group's name as soon as the account closes, with no click in
    // between.
    account->closeAccount();
    EXPECT_EQ(pane->header()->bigText(), QStringLiteral("No Account Open"));
}

TEST_F(ItemViewTest, HeaderIsDrawnInThePalettesColours)
{
    // A header on its own, without pane or account, so nothing but the palette decides its
    // colours.
    CInfoPane header;
    header.resize(400, header.height());
    header.showGroup(QStringLiteral("Work"), QStringLiteral("2 items"));
    const QPoint blank(header.width() - 3, 3); // right of the text
    // One light and one dark background, so a colour fixed in the drawing code would fail at least
    // one pass.
    for (const QColor& window : {QColor(246, 245, 244), QColor(36, 36, 40)}) {
        QPalette palette = header.palette();
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::Highlight, QColor(53, 132, 228));
        header.setPalette(palette);
        EXPECT_EQ(header.grab().toImage().pixelColor(blank), window) << window.name().toStdString();

        // The pointer over it tints it towards the highlight, without becoming the highlight.
        QEnterEvent enter(blank, blank, header.mapToGlobal(blank));
        QCoreApplication::sendEvent(&header, &enter);
        const QColor hot = header.grab().toImage().pixelColor(blank);
        EXPECT_NE(hot, window);
        EXPECT_NE(hot, palette.color(QPalette::Highlight));
        // Takes the tint away again, since the next pass first expects the plain window colour.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&header, &leave);
    }
}

TEST_F(ItemViewTest, OverdueItemsStandOutInTheTreeAndTheList)
{
    const Time now = clock.now();
    openAccount({{"Work",
                  {ItemBuilder().title("late").due(now - 3600),
                   ItemBuilder().title("late but done").due(now - 3600).done(),
                   ItemBuilder().title("later").due(now + 3600),
                   ItemBuilder().title("undated")}}});
    // Red where the text is: many more red than green or blue in a pixel.
    auto redPixels = [](const QImage& image, const QRect& row) {
        int count = 0;
        for (int y = row.top(); y <= row.bottom(); ++y) {
            for (int x = row.left(); x <= row.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > c.green() + 60 && c.red() > c.blue() + 60 ? 1 : 0;
            }
        }
        return count;
    };
    tree->selectGroup("Work");
    gui::CItemListCtrl& list = *pane->list();
    // A selected row is painted in highlight colours, which could hide the red text or tint the
    // others.
    list.clearSelection();
    const QImage treeImage = tree->viewport()->grab().toImage();
    const QImage listImage = list.viewport()->grab().toImage();
    // Images are measured in device pixels and visualRect() in logical ones, so the rectangles are
    // multiplied by this: at a scale of 2, a row at y 20 starts at pixel 40.
    const qreal scale = treeImage.devicePixelRatio();
    for (const char* title : {"late", "late but done", "later", "undated"}) {
        SCOPED_TRACE(title);
        // A date in the past is not enough: "late but done" has the same due time as "late" and
        // must stay uncoloured.
        const bool overdue = std::string_view(title) == "late";
        const QRect node = tree->visualRect(itemNode("Work", QString::fromLatin1(title)));
        EXPECT_EQ(redPixels(treeImage, QRect(node.topLeft() * scale, node.size() * scale)) > 0, overdue);
        int row = 0;
        // Rows follow the sort order, so the row is searched by its title. The assertion ends the
        // test when the title is missing, instead of letting the loop run past the last row.
        while (list.model()->index(row, 0).data().toString() != QString::fromLatin1(title)) {
            ASSERT_LT(++row, list.model()->rowCount());
        }
        const QRect line = list.visualRect(list.model()->index(row, 0));
        EXPECT_EQ(redPixels(listImage, QRect(line.topLeft() * scale, line.size() * scale)) > 0, overdue);
    }
    // The done item counts as done and not as overdue as well, although its due time has passed.
    EXPECT_EQ(pane->header()->summary(), QStringLiteral("4 items, 1 done, 1 overdue"));
}

// One click in each of three states: no account, a group selected, an item selected. The counters
// show which command ran.
TEST_F(ItemViewTest, HeaderClickAddsAnItemToAGroupOrOpensTheItemsProperties)
{
    int addItems = 0;
    int properties = 0;
    actions.setHandler(gui::cmd::AddItem, [&] { ++addItems; });
    actions.setHandler(gui::cmd::Properties, [&] { ++properties; });
    QSignalSpy activated(pane, &gui::CItemView::headerActivated);
    const QPoint middle(pane->header()->width() / 2, pane->header()->height() / 2);

    QTest::mouseClick(pane->header(), Qt::LeftButton, {}, middle); // no account: nothing
    openAccount({{"Work", {ItemBuilder().title("task")}}});
    tree->selectGroup("Work");
    QTest::mouseClick(pane->header(), Qt::LeftButton, {}, middle);
    tree->selectItem("Work", idOf("Work", "task"));
    QTest::mouseClick(pane->header(), Qt::LeftButton, {}, middle);

    EXPECT_EQ(addItems, 1);
    EXPECT_EQ(properties, 1);
    // Three clicks but two signals, as the click without an account sends none.
    EXPECT_EQ(activated.count(), 2);
}

TEST_F(ItemViewTest, EmptyStateAndInsertDateTime)
{
    openAccount({{"Work", {ItemBuilder().title("task").message("x")}}});

    // The account is open but no item has been selected, so the preview is empty and disabled, and
    // inserting the date has nothing to act on.
    EXPECT_FALSE(pane->previewShown());
    EXPECT_FALSE(pane->preview()->isEnabled());
    EXPECT_TRUE(pane->preview()->toPlainText().isEmpty());
    pane->insertDateTime();
    EXPECT_TRUE(pane->preview()->toPlainText().isEmpty());

    tree->selectItem("Work", idOf("Work", "task"));
    ASSERT_TRUE(pane->previewShown());
    EXPECT_TRUE(pane->preview()->isEnabled());
    pane->setFocus(); // focus given to the pane goes on to what it shows
    EXPECT_TRUE(pane->preview()->hasFocus());
    pane->insertDateTime();
    // The clock's time goes in at the cursor, in front of the "x", and is in the account straight
    // away without commitPreview().
    EXPECT_EQ(stored("Work", "task").message, "12:26 PM, 09/13/20x");

    tree->selectGroup("Work");
    EXPECT_FALSE(pane->previewShown());
    EXPECT_EQ(pane->whatIsShown(), gui::CItemView::ListShown);
    EXPECT_EQ(pane->list()->rowCountShown(), 1);
    pane->setFocus();
    EXPECT_TRUE(pane->list()->hasFocus());
}

TEST_F(ItemViewTest, SortColumnComesFromAndReturnsToTheSettings)
{
    settings.set<settings::Setting::MainSortCol>(2);
    {
        // A view of its own, because the fixture's pane was built before the setting was changed.
        // The inner block destroys it before the setting is read back, so storing the column on
        // destruction is in time too.
        gui::CItemView view(*account, settings, prompts, actions, clock);
        EXPECT_EQ(view.list()->sortColumn(), 2);
        view.list()->sortBy(3);
    }
    EXPECT_EQ(settings.get<settings::Setting::MainSortCol>(), 3);
}

} // namespace
} // namespace quorvalen::test
