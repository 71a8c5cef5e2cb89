#pragma once

#include <QString>

// The bits of a label configuration as the name tests spell them, and the line break of a label.
namespace LabelBits {
inline constexpr qint32 family = 1, perPerson = 2, formal = 4, titles = 16, first = 32, shortForm = 64, last = 128,
                        suffixes = 256, breakLines = 512, noGuests = 1024, withChildren = 2048, ownLine = 4096,
                        byName = 8192, format = 16384, addr = 32768, country = 65536, familyForm = 131072;

inline const QString CRLF = QStringLiteral("\r\n");
} // namespace LabelBits
