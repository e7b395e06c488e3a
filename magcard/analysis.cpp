#include "analysis.h"

#include "console.h"
#include "decoding.h"

#include <cstdlib>
#include <string>

namespace magcard {

namespace {

constexpr CardLayout layouts[] = {
    {672, "EC-/S-Karte Spur 2 (BLZ falsch)", 10, 22},
    {5, "Service-Karte Spur 3", 15, 62},
    {15, "EC-Karte Spur 3", 15, 62},
};

std::string characters(int first, int count)
{
    std::string text;
    for (int i = first; i < first + count; ++i) text += trackText[i];
    return text;
}

void writeField(const char* label, const std::string& value)
{
    dos::writeText(label);
    dos::writeText(value);
    dos::endLine();
}

void printCard(const CardLayout& layout)
{
    dos::endLine();
    dos::endLine();
    dos::writeText("Die Analyse ergab :");
    dos::endLine();
    writeField("Kartenart     : ", layout.type);
    writeField("Bankleitzahl  : ", characters(bankCodeStart, bankCodeLength));
    writeField("Kontonr.      : ", characters(layout.accountStart, accountLength));
    // The stripe holds the expiry as year and month; it is shown month first.
    dos::writeText("gültig bis    : ");
    dos::writeText(characters(layout.expiryStart + 2, 2), 2);
    dos::writeText(characters(layout.expiryStart, 2), 3);
    dos::endLine();
}

}  // namespace

int cardCode() { return std::atoi(characters(2, 3).c_str()); }

const CardLayout* recognisedLayout()
{
    const int code = cardCode();
    for (const auto& layout : layouts)
        if (layout.code == code) return &layout;
    return nullptr;
}

void analyseCard()
{
    if (const CardLayout* layout = recognisedLayout()) {
        printCard(*layout);
        return;
    }
    dos::endLine();
    dos::writeText("Kartenformat nicht bekannt");
    dos::endLine();
}

}  // namespace magcard
