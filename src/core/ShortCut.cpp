// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ShortCut.h"

namespace {

// Turns a hot key code into readable text: ShortCutToText hands the low byte to VirtualKeyName,
// which tries letters and digits, keypad digits, function keys and lastly the table, and then puts
// the modifiers that are set in front of the name.
struct NamedKey
{
    quint8 VirtualKey;
    const char *Name;
};

// Keys with a fixed name; the punctuation keys show their character on a US keyboard.
constexpr NamedKey NamedKeys[] = {
    {0x08, "BkSp"}, {0x09, "Tab"},   {0x0D, "Enter"}, {0x1B, "Esc"},  {0x20, "Space"},
    {0x21, "PgUp"}, {0x22, "PgDn"},  {0x23, "End"},   {0x24, "Home"}, {0x25, "Left"},
    {0x26, "Up"},   {0x27, "Right"}, {0x28, "Down"},  {0x2D, "Ins"},  {0x2E, "Del"},
    {0xBA, ";"},    {0xBB, "="},     {0xBC, ","},     {0xBD, "-"},    {0xBE, "."},
    {0xBF, "/"},    {0xC0, "`"},     {0xDB, "["},     {0xDC, "\\"},   {0xDD, "]"},
    {0xDE, "'"},
};

} // namespace

QString VirtualKeyName(quint8 VirtualKey)
{
    if ((VirtualKey >= '0' && VirtualKey <= '9') || (VirtualKey >= 'A' && VirtualKey <= 'Z'))
        return QString(QChar(char16_t(VirtualKey)));
    // Keypad digits read like those of the main row: 0x61 and 0x31 both give "1".
    if (VirtualKey >= 0x60 && VirtualKey <= 0x69) // numeric keypad digits
        return QString(QChar(char16_t(u'0' + (VirtualKey - 0x60))));
    // 0x70 - 0x6F gives F1 and 0x87 - 0x6F gives F24.
    if (VirtualKey >= 0x70 && VirtualKey <= 0x87) // F1 to F24
        return QStringLiteral("F%1").arg(VirtualKey - 0x6F);
    for (const NamedKey &named : NamedKeys) {
        if (named.VirtualKey == VirtualKey)
            return QString::fromLatin1(named.Name);
    }
    return QString();
}

QString ShortCutToText(TShortCut ShortCut)
{
    const QString name = VirtualKeyName(static_cast<quint8>(ShortCut & 0xFF));
    // Returning here keeps a key without a name from showing as bare modifiers such as "Ctrl+".
    if (name.isEmpty())
        return name;
    QString text;
    // 0x6041 holds the bits 0x4000 and 0x2000 and the key 0x41, so it reads "Shift+Ctrl+A".
    if (ShortCut & scShift)
        text += QLatin1String("Shift+");
    if (ShortCut & scCtrl)
        text += QLatin1String("Ctrl+");
    if (ShortCut & scAlt)
        text += QLatin1String("Alt+");
    return text + name;
}
