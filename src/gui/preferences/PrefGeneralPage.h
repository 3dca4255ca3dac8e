#pragma once

#include <cstdint>

#include <QString>

#include "gui/common/AutostartEntry.h"
#include "gui/preferences/PrefPage.h"

class QCheckBox;
class QLineEdit;

namespace quorvalen::gui {

// "General": the preview pane, scroll bars, sounds, spelling as you type, automatic saving and
// starting at login.
class CPrefGeneralPage final : public CPrefPage
{
    Q_OBJECT

public:
    explicit CPrefGeneralPage(settings::CAppSettings& settings, QWidget* parent = nullptr);

    bool write() override;

    // The automatic-save period of a minutes text: its leading digits as minutes, 0 without any,
    // at most what the setting can hold.
    [[nodiscard]] static std::uint32_t intervalFromMinutes(const QString& text);

protected:
    void initialise() override;

private:
    void minutesEdited(const QString& text);
    void enableMinutes();

    QCheckBox* m_editable = nullptr;
    QCheckBox* m_scrollBars = nullptr;
    QCheckBox* m_sound = nullptr;
    QCheckBox* m_spelling = nullptr;
    QCheckBox* m_autoSave = nullptr;
    QLineEdit* m_minutes = nullptr;
    QCheckBox* m_atLogin = nullptr;
    AutostartEntry m_autostart;
};

} // namespace quorvalen::gui
