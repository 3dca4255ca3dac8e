/*
 * Builds a dialog with two tabs, one with the program's picture, name, version and credits, the
 * other with the library licences as HTML. The constructor calls one builder for each page and
 * puts an OK button below them. The texts are constants in this file, apart from the version,
 * which is formatted from a build macro. The two text getters read what construction has set up.
 */
#include "gui/tips/AboutDlg.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "core/tips/ProgramVersion.h"
#include "gui/tips/TipsPictures.h"

namespace quorvalen::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int PictureSize = 96;

// Holds a non-ASCII arrow, so it is decoded with fromUtf8 where it is shown. The blank lines
// separate paragraphs of plain text.
const char* const Credits =
    "A personal to-do manager: groups of items with due dates, priorities and reminders, notes on "
    "the desktop, a QuickList in the system tray, and items sent to other computers.\n\n"
    "Written by the Quorvalen developers. Ideas, reports of faults and thanks are welcome through "
    "Help \u2192 Quorvalen on the Web.";

// The libraries the program is built on, each with the licence it is used under.
const char* const Licences =
    "<p>Quorvalen uses these libraries as they are installed on your system. Each keeps its own "
    "licence; the full texts come with their packages (on Debian under "
    "<code>/usr/share/doc/&lt;package&gt;/copyright</code>).</p>"
    "<table cellspacing='0' cellpadding='4'>"
    "<tr><td><b>Qt 6</b></td><td>GNU Lesser General Public License, version 3</td></tr>"
    "<tr><td><b>Hunspell</b></td><td>Mozilla Public License 1.1, GNU General Public License 2 or GNU Lesser "
    "General Public License 2.1</td></tr>"
    "<tr><td><b>libical</b></td><td>Mozilla Public License 2.0 or GNU Lesser General Public License "
    "2.1</td></tr>"
    "<tr><td><b>libcurl</b></td><td>the curl licence (MIT style)</td></tr>"
    "<tr><td><b>QtKeychain</b></td><td>BSD 3-Clause License</td></tr>"
    "<tr><td><b>Avahi</b></td><td>GNU Lesser General Public License 2.1</td></tr>"
    "</table>";

} // namespace

// m_licences is filled in the initialiser list because makeLicencesPage reads it in the body.
CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent)
    , m_licences(QString::fromUtf8(Licences))
{
    setWindowTitle(u"About Quorvalen"_s);
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(makeAboutPage(), u"&About"_s);
    m_tabs->addTab(makeLicencesPage(), u"&Licences"_s);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    // Without this the focus could start on the tabs; here the keyboard can close the box straight
    // away.
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

QWidget* CAboutDlg::makeAboutPage()
{
    // The page colour behind everything, as the box has always been white.
    auto* page = new QWidget(this);
    page->setBackgroundRole(QPalette::Base);
    page->setForegroundRole(QPalette::Text);
    // A plain child widget does not paint its own background, so the role chosen above would not
    // show without this.
    page->setAutoFillBackground(true);

    auto* picture = new QLabel(page);
    picture->setPixmap(tipsPicture(u"quorvalen"_s).pixmap(PictureSize, PictureSize));
    picture->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(u"Quorvalen"_s, page);
    QFont nameFont = name->font();
    nameFont.setBold(true);
    // Scales from the desktop's own font, so a 10 point default gives an 18 point name.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.8);
    name->setFont(nameFont);
    name->setAlignment(Qt::AlignCenter);
    // Kept in a member because versionText reads the label back, so this page has to be built
    // before that is called.
    m_version = new QLabel(QString::fromStdString(tips::versionText(QUORVALEN_VERSION)), page);
    m_version->setAlignment(Qt::AlignCenter);
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* credits = new QLabel(QString::fromUtf8(Credits), page);
    credits->setWordWrap(true);
    credits->setAlignment(Qt::AlignCenter);
    // A word-wrapped label can shrink to a narrow column; the minimum keeps the credits readable
    // and sets how narrow the page can get.
    credits->setMinimumWidth(360);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->addWidget(picture);
    layout->addSpacing(4);
    layout->addWidget(name);
    layout->addWidget(m_version);
    layout->addSpacing(12);
    layout->addWidget(credits);
    // Takes up spare height, so the contents stay together at the top when the dialog is enlarged.
    layout->addStretch(1);
    return page;
}

QWidget* CAboutDlg::makeLicencesPage()
{
    auto* text = new QTextBrowser(this);
    text->setHtml(m_licences);
    // The browser does not load the target of a clicked link, so the licence text cannot be
    // replaced by another page.
    text->setOpenLinks(false);
    return text;
}

QString CAboutDlg::versionText() const
{
    return m_version->text();
}

// Returns the HTML as it was given, not the browser's toHtml, which Qt writes out anew with its
// own markup.
QString CAboutDlg::licencesText() const
{
    return m_licences;
}

} // namespace quorvalen::gui
