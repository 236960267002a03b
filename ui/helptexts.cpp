// SPDX-License-Identifier: MIT
// The Help and About texts, the only place the contact address is compiled in.
#include "texts.h"

namespace {

const QString contactAddress = QStringLiteral(TILVANO_CONTACT_ADDRESS);

} // namespace

QString UiText::helpText()
{
    return QStringLiteral("Za vprašanja piši na: ") + contactAddress;
}

QString UiText::aboutText()
{
    return QStringLiteral("Tilvano z uporabo štetja impulsov na vhodu COM porta.       \r\r"
                          "Avtor in podpora: ")
            + contactAddress;
}
