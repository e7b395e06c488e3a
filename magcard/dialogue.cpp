#include "dialogue.h"

#include "analysis.h"
#include "capture.h"
#include "console.h"
#include "decoding.h"
#include "recording.h"

namespace magcard {

namespace {

void writeLine(const char* text)
{
    dos::writeText(text);
    dos::endLine();
}

void writeCounter(const char* label, int value)
{
    dos::writeText(label);
    dos::writeInt(value, 5);
    dos::endLine();
}

// Shows the stored samples of one buffer and waits for Return; false when the
// input ended.
[[nodiscard]] bool showSamples(const char* title, const OneBasedArray<std::uint8_t, captureCapacity>& bits)
{
    dos::clearScreen();
    writeLine(title);
    for (int i = 1; i < sampleCount; ++i) dos::writeInt(bits[i]);
    return dos::skipLine();
}

void decodeAndAnalyse()
{
    dos::clearScreen();
    writeLine("Die Auswertung beginnt");
    findSentinels();
    if (startPosition < 1) {
        writeLine("Keine Syncronisation gefunden");
        return;
    }
    decodeCharacters();
    writeCounter("Syncrobit  an Position       : ", startPosition);
    writeCounter("Endkennung an Position       : ", endPosition);
    writeCounter("Parity error                 : ", parityErrors);
    writeCounter("Anzahl der gelesenen Zeichen : ", charCount);
    makeText();
    for (int i = 1; i <= charCount; ++i) dos::writeChar(trackText[i]);
    analyseCard();
}

// One card; false when the user ends the program or the input ends.
[[nodiscard]] bool cycle()
{
    dos::clearScreen();
    dos::writeText("Bitte die Magnetkarte durchziehen ");
    dos::writeText("und dann <RETURN> drücken");
    const bool inputGoesOn = capture();
    // A recording that fails ends the session at once: no card is swiped for nothing.
    if (!recordCapture()) return false;
    if (!inputGoesOn) return false;

    if (sampleCount > 1) {
        if (!showSamples("Clockbits:", clockBits)) return false;
        if (!showSamples("databits:", dataBits)) return false;
        decodeAndAnalyse();
    } else {
        dos::clearScreen();
        writeLine("KARTE konnte nicht gelesen werden");
    }

    writeLine("`E`NDE   |  WEITER <Return>");
    const auto key = dos::readKey();
    return key && dos::upCase(*key) != 'E';
}

}  // namespace

void runDialogue()
{
    supplyOn();
    while (cycle()) {
    }
    supplyOff();
    dos::clearScreen();
}

}  // namespace magcard
