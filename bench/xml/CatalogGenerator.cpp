/*
 * Appends whole profiles, each of 20 items with 8 job references, until the buffer reaches bytes,
 * so the result overshoots the request by up to one profile plus the closing tags.
 */
#include "CatalogGenerator.h"

QByteArray generateCatalog(qsizetype bytes)
{
    QByteArray out;
    out.reserve(bytes + 4096);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Catalog Version=\"3\">\n  <Profiles>\n";
    int job = 0;
    // Size is checked only before each profile; a bytes of 0 or less still yields a document with
    // an empty Profiles element, since the header alone passes it.
    for (int profile = 0; out.size() < bytes; ++profile) {
        const QByteArray p = QByteArray::number(profile);
        out += "    <Profile Id=\"P" + p + "\">\n      <Name>Profil n\xc2\xb0" + p
            + " \xe2\x80\x93 \xc3\xa9quipe</Name>\n      <Menu>\n";
        for (int item = 0; item < 20; ++item) {
            const QByteArray i = QByteArray::number(item);
            out += "        <Item Id=\"P" + p + "-" + i + "\" Order=\"" + i + "\">\n"
                + "          <Caption>Menu item " + i + " &amp; more</Caption>\n          <Jobs>\n";
            // job keeps counting across items and profiles, so each JobRef Id and path is unique:
            // profile 0 uses J0 to J159 and profile 1 starts at J160.
            for (int ref = 0; ref < 8; ++ref, ++job) {
                const QByteArray j = QByteArray::number(job);
                out += "            <JobRef Id=\"J" + j + "\" Type=\"Sensor\">\n"
                    + "              <Path>\\\\server\\jobs\\job" + j + ".xml</Path>\n"
                    + "              <Description><![CDATA[Job " + j
                    + " reads <input> & writes \"output\"; caf\xc3\xa9 \xe2\x82\xac " + j
                    + "]]></Description>\n            </JobRef>\n";
            }
            out += "          </Jobs>\n        </Item>\n";
        }
        out += "      </Menu>\n    </Profile>\n";
    }
    out += "  </Profiles>\n</Catalog>\n";
    return out;
}
