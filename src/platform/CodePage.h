#pragma once
// Windows-1252 both ways, by our own table of all 256 codes.
#include <QByteArray>
#include <QString>

namespace cp1252 {
// Characters outside the code page become '?'.
QByteArray codifica(const QString& s);
QString decodifica(const QByteArray& b);
// Single characters; the five undefined codes (0x81 0x8D 0x8F 0x90 0x9D) map to U+0081… as Windows does.
QChar caractere(unsigned char c);
int codigo(QChar c); // -1 when the character has no code
}
