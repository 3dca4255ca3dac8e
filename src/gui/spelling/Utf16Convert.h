#pragma once

#include <string>

#include <QString>
#include <QStringView>

// The spelling core takes UTF-16, as QString holds it, so that its offsets are positions in the edit.
namespace quorvalen::gui {

[[nodiscard]] inline std::u16string toU16(const QString& text)
{
    const QStringView view(text);
    return {view.utf16(), static_cast<std::size_t>(view.size())};
}

[[nodiscard]] inline QString fromU16(const std::u16string& text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace quorvalen::gui
