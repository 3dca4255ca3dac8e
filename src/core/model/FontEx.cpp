/*
 * Writes a font as fourteen fields back to back and reads them into a new one. No version or field
 * name is stored, so both functions must keep the same order and widths; a change in one shifts
 * every later field.
 */
#include "core/model/FontEx.h"

#include "core/model/Archive.h"

namespace quorvalen::model {

// The fields go in alphabetical order of their original names, not in the record's order.
void CFontEx::serialize(ArchiveWriter& archive, const LogFont& font)
{
    archive.writeByte(font.charSet);
    archive.writeByte(font.clipPrecision);
    archive.writeLong(font.escapement);
    archive.writeText(font.face());
    archive.writeLong(font.height);
    archive.writeByte(font.italic);
    archive.writeLong(font.orientation);
    archive.writeByte(font.outPrecision);
    archive.writeByte(font.pitchAndFamily);
    archive.writeByte(font.quality);
    archive.writeByte(font.strikeOut);
    archive.writeByte(font.underline);
    archive.writeLong(font.weight);
    archive.writeLong(font.width);
}

LogFont CFontEx::deserialize(ArchiveReader& archive)
{
    LogFont font;
    font.charSet = archive.readByte();
    font.clipPrecision = archive.readByte();
    font.escapement = archive.readLong();
    // The whole text is taken from the archive before the face is cut, so the height is still read
    // from the right place.
    font.setFace(archive.readText());
    font.height = archive.readLong();
    font.italic = archive.readByte();
    font.orientation = archive.readLong();
    font.outPrecision = archive.readByte();
    font.pitchAndFamily = archive.readByte();
    font.quality = archive.readByte();
    font.strikeOut = archive.readByte();
    font.underline = archive.readByte();
    font.weight = archive.readLong();
    font.width = archive.readLong();
    // After a failed read the remaining fields are zero or empty, so the caller checks the
    // archive's ok() before using the font.
    return font;
}

} // namespace quorvalen::model
