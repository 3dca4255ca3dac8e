/*
 * Reads and writes typed preferences through a backend that keeps only numbers, text and bytes.
 * Setting a table value opens a batch, reads the value in effect, converts the new one and hands
 * it to store(), which skips the write when the backend already holds it; the outermost batch then
 * flushes and announces what changed. A get goes through read(), where the row's caching rule
 * decides between backend, m_memory and fallback. Nested batches share one depth count, one
 * unflushed flag and one list of changes, so store() and changed() must run while a batch is open.
 */
#include "core/settings/AppSettings.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace quorvalen::settings {

namespace {

// The same type as CAppSettings::StoredValue.
using StoredValue = std::variant<std::uint32_t, std::string, std::vector<std::uint8_t>>;

// Signed numbers keep their bit pattern: -1 is stored as 4294967295, and the cast in readStored()
// turns that back into -1. Unsigned numbers and text pass unchanged.
StoredValue toStored(const SettingValue& value)
{
    return std::visit(
        [](const auto& v) -> StoredValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return v ? 1U : 0U;
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                return static_cast<std::uint32_t>(v);
            } else if constexpr (std::is_same_v<T, LogFont>) {
                const auto bytes = v.toBytes();
                return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
            } else {
                return v;
            }
        },
        value);
}

} // namespace

CAppSettings::CAppSettings(SettingsBackend& backend, LogFont systemGuiFont)
    : m_backend(backend)
    , m_systemGuiFont(systemGuiFont)
{}

CAppSettings::~CAppSettings() = default;

SettingsSubscription CAppSettings::subscribe(SettingsListener& listener)
{
    return {m_listeners, listener};
}

// --- backend access -------------------------------------------------------------------------

bool CAppSettings::available(std::string_view key) const
{
    return m_backend.keyAvailable(std::string(key));
}

std::optional<std::uint32_t> CAppSettings::readDword(std::string_view key, std::string_view name) const
{
    if (!available(key)) {
        return std::nullopt;
    }
    return m_backend.readDword(std::string(key), std::string(name));
}

// Only the kind of `like` matters, not its content: its position in StoredValue picks the backend
// call, so the case numbers must follow the order of the variant's alternatives.
std::optional<CAppSettings::StoredValue>
CAppSettings::readStored(std::string_view key, std::string_view name, const StoredValue& like) const
{
    if (!available(key)) {
        return std::nullopt;
    }
    const std::string k(key);
    const std::string n(name);
    switch (like.index()) {
    case 0:
        return m_backend.readDword(k, n);
    case 1:
        return m_backend.readString(k, n);
    default:
        return m_backend.readBinary(k, n);
    }
}

CAppSettings::Stored CAppSettings::store(std::string_view key, std::string_view name, const StoredValue& value)
{
    if (!available(key)) {
        return Stored::Failed;
    }
    // A missing value reads as nothing, which equals no value, so a first set is written even when
    // it matches the default.
    if (readStored(key, name, value) == value) {
        return Stored::Unchanged;
    }
    const std::string k(key);
    const std::string n(name);
    const bool written = std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::uint32_t>) {
                return m_backend.writeDword(k, n, v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return m_backend.writeString(k, n, v);
            } else {
                return m_backend.writeBinary(k, n, v);
            }
        },
        value);
    if (!written) {
        return Stored::Failed;
    }
    m_unflushed = true;
    return Stored::Written;
}

// A batch of its own makes a lone set flush before it returns; inside an outer batch the result
// tells only whether the store accepted the value. No change is recorded for listeners.
bool CAppSettings::storeValue(std::string_view key, std::string_view name, const StoredValue& value)
{
    SettingsBatch batch(*this);
    const bool stored = store(key, name, value) != Stored::Failed;
    return batch.commit() && stored;
}

bool CAppSettings::storeValue(std::string_view key, std::string_view name, const StoredValue& value, Setting composite)
{
    SettingsBatch batch(*this);
    const Stored result = store(key, name, value);
    if (result == Stored::Written) {
        changed(composite);
    }
    return batch.commit() && result != Stored::Failed;
}

// --- table values ---------------------------------------------------------------------------

std::optional<SettingValue> CAppSettings::readStored(const SettingInfo& info) const
{
    if (!available(info.key)) {
        return std::nullopt;
    }
    const std::string key(info.key);
    const std::string name(info.name);
    switch (info.type()) {
    case SettingType::Flag:
        if (const std::optional<std::uint32_t> value = m_backend.readDword(key, name)) {
            return SettingValue(std::in_place_type<bool>, *value != 0);
        }
        return std::nullopt;
    case SettingType::Number:
        if (const std::optional<std::uint32_t> value = m_backend.readDword(key, name)) {
            return SettingValue(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(*value));
        }
        return std::nullopt;
    case SettingType::Dword:
        if (const std::optional<std::uint32_t> value = m_backend.readDword(key, name)) {
            return SettingValue(std::in_place_type<std::uint32_t>, *value);
        }
        return std::nullopt;
    case SettingType::Text:
        if (std::optional<std::string> value = m_backend.readString(key, name)) {
            return SettingValue(std::in_place_type<std::string>, std::move(*value));
        }
        return std::nullopt;
    case SettingType::Font:
        if (const std::optional<std::vector<std::uint8_t>> bytes = m_backend.readBinary(key, name)) {
            // Bytes that do not form a font count as a missing value, so the caller's fallback
            // applies.
            if (const std::optional<LogFont> font = LogFont::fromBytes(*bytes)) {
                return SettingValue(*font);
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Text defaults are views and are copied into an owned string. The desktop font is known only at
// run time, so the table holds a marker that is resolved here.
SettingValue CAppSettings::defaultValue(const SettingInfo& info) const
{
    return std::visit(
        [this](const auto& fallback) -> SettingValue {
            using T = std::decay_t<decltype(fallback)>;
            if constexpr (std::is_same_v<T, std::string_view>) {
                return std::string(fallback);
            } else if constexpr (std::is_same_v<T, FontDefault>) {
                return fallback == FontDefault::DesktopGui ? m_systemGuiFont : defaultTitleFont();
            } else {
                return SettingValue(std::in_place_type<T>, fallback);
            }
        },
        info.fallback);
}

SettingValue CAppSettings::read(const SettingInfo& info, const SettingValue& fallback) const
{
    std::optional<SettingValue>& memory = m_memory[indexOf(info.id)];
    switch (info.caching) {
    case Caching::None:
        return readStored(info).value_or(fallback);
    case Caching::ReadOnce:
        // While the key cannot be used nothing is kept, so a later read still sees the store.
        if (!memory && available(info.key)) {
            // With nothing stored the fallback itself is kept, so later calls get this first
            // caller's fallback, whatever they pass, until a set or a failed flush replaces it.
            memory = readStored(info).value_or(fallback);
        }
        return memory.value_or(fallback);
    case Caching::LastSetOrRead:
        // The backend is asked every time and wins over memory, which serves only when nothing can
        // be read.
        if (std::optional<SettingValue> stored = readStored(info)) {
            memory = std::move(stored);
        }
        return memory.value_or(fallback);
    }
    return fallback;
}

bool CAppSettings::write(const SettingInfo& info, const SettingValue& value)
{
    SettingsBatch batch(*this);
    // Must be read before m_memory changes: with nothing stored, the remembered new value would
    // otherwise be compared with itself and the change would go unannounced.
    const SettingValue before = read(info, defaultValue(info));
    std::optional<SettingValue>& memory = m_memory[indexOf(info.id)];
    if (info.caching == Caching::LastSetOrRead) {
        memory = value; // remembered even when it cannot be stored, so this run still uses it
    }
    const bool stored = store(info.key, info.name, toStored(value)) != Stored::Failed;
    if (stored && info.caching == Caching::ReadOnce) {
        memory = value;
    }
    // Compares what readers see, not the raw number: a flag stored as 7 and set to true is
    // rewritten as 1, yet it read as true before, so nothing is announced.
    if (stored && before != value) {
        changed(info.announcedAs);
    }
    return batch.commit() && stored;
}

// Keeps the order of first change: A, B, A is announced as A, B.
void CAppSettings::changed(Setting setting)
{
    if (std::find(m_changed.begin(), m_changed.end(), setting) == m_changed.end()) {
        m_changed.push_back(setting);
    }
}

// --- batches --------------------------------------------------------------------------------

void CAppSettings::beginBatch()
{
    ++m_batchDepth;
}

bool CAppSettings::endBatch()
{
    // An inner batch returns true before any flush, so only the outermost result tells whether the
    // values reached the store.
    if (--m_batchDepth > 0) {
        return true;
    }
    // With nothing written the flush is skipped and counts as success. The flag is cleared first,
    // so a failed flush is not repeated by a later batch that writes nothing.
    const bool flushed = !std::exchange(m_unflushed, false) || m_backend.flush();
    // Taken before announcing: a listener may set values, which starts a batch of its own.
    const std::vector<Setting> changes = std::exchange(m_changed, {});
    if (!flushed) {
        // What was kept in memory may not have reached the store; read it again when asked.
        for (std::size_t i = 0; i < SettingsTable.size(); ++i) {
            // LastSetOrRead rows keep their memory, since a value that could not be stored must
            // still serve this run.
            if (SettingsTable[i].caching == Caching::ReadOnce) {
                m_memory[i].reset();
            }
        }
        return false;
    }
    m_listeners->announce(changes);
    return true;
}

SettingsBatch::SettingsBatch(CAppSettings& settings)
    : m_settings(&settings)
{
    settings.beginBatch();
}

// The result is lost here, so a caller that needs to know of a failed flush must call commit()
// itself.
SettingsBatch::~SettingsBatch()
{
    commit();
}

bool SettingsBatch::commit()
{
    // Emptying the pointer makes a second call, the destructor's included, return the first result
    // without lowering the depth again.
    if (CAppSettings* settings = std::exchange(m_settings, nullptr)) {
        m_stored = settings->endBatch();
    }
    return m_stored;
}

// --- generic values -------------------------------------------------------------------------

bool CAppSettings::getBool(std::string_view key, std::string_view name, bool fallback) const
{
    const std::optional<std::uint32_t> value = readDword(key, name);
    return value ? *value != 0 : fallback;
}

bool CAppSettings::setBool(std::string_view key, std::string_view name, bool value)
{
    return setDword(key, name, value ? 1U : 0U);
}

std::int32_t CAppSettings::getInt(std::string_view key, std::string_view name, std::int32_t fallback) const
{
    const std::optional<std::uint32_t> value = readDword(key, name);
    return value ? static_cast<std::int32_t>(*value) : fallback;
}

bool CAppSettings::setInt(std::string_view key, std::string_view name, std::int32_t value)
{
    return setDword(key, name, static_cast<std::uint32_t>(value));
}

std::uint32_t CAppSettings::getDword(std::string_view key, std::string_view name, std::uint32_t fallback) const
{
    return readDword(key, name).value_or(fallback);
}

bool CAppSettings::setDword(std::string_view key, std::string_view name, std::uint32_t value)
{
    return storeValue(key, name, value);
}

std::string CAppSettings::getString(std::string_view key, std::string_view name, std::string fallback) const
{
    // The string argument only selects the text kind; whatever is found is therefore text, and
    // std::get cannot throw.
    if (std::optional<StoredValue> value = readStored(key, name, std::string())) {
        return std::get<std::string>(std::move(*value));
    }
    return fallback;
}

bool CAppSettings::setString(std::string_view key, std::string_view name, const std::string& value)
{
    return storeValue(key, name, value);
}

} // namespace quorvalen::settings
