#pragma once

#include <string>
#include <string_view>

namespace quorvalen {

// A text made comparable for searching as people type: small letters, accents and other marks
// taken off Latin letters ("Émile" and "emile" match, "Straße" and "strasse" too), Greek and
// Cyrillic capitals made small. Bytes that are not valid UTF-8 are read as Windows-1252. The result
// replaces out, whose buffer is reused, so a search over many texts allocates little.
void foldForSearch(std::string_view text, std::string& out);
[[nodiscard]] std::string foldForSearch(std::string_view text);

} // namespace quorvalen
