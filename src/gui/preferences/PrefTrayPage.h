#pragma once

#include <QString>

#include "gui/preferences/PrefPage.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;

namespace quorvalen::gui {

// "Tray": what clicks on the tray icon do, and whether and how its menu offers the QuickList.
class CPrefTrayPage final : public CPrefPage
{
    Q_OBJECT

public:
    explicit CPrefTrayPage(settings::CAppSettings& settings, QWidget* parent = nullptr);

    bool write() override;

protected:
    void initialise() override;

private:
    // A box of radio buttons, named name0, name1, ... after their values.
    QGroupBox* choiceBox(const QString& title, const QString& name, const QStringList& choices, QButtonGroup*& group);
    void enableQuickListChoice();

    QButtonGroup* m_leftClick = nullptr;
    QButtonGroup* m_doubleClick = nullptr;
    QButtonGroup* m_quickListAction = nullptr;
    QCheckBox* m_useQuickList = nullptr;
};

} // namespace quorvalen::gui
