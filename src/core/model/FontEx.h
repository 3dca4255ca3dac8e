#pragma once

#include "core/base/LogFont.h"

namespace quorvalen::model {

class ArchiveReader;
class ArchiveWriter;

// The archive form of a note font. Fonts are kept as their description, so writing gives back
// exactly what was read.
class CFontEx
{
public:
    static void serialize(ArchiveWriter& archive, const LogFont& font);
    // A face name longer than 31 bytes is cut so that it always fits its field.
    static LogFont deserialize(ArchiveReader& archive);
};

} // namespace quorvalen::model
