/*
 * Resolves the text between "&" and ";" of an HTML character reference to a code point. Names are
 * looked up in one hash that is filled on first use from three constant lists; numbers are parsed
 * directly and then corrected for the Windows-1252 range and for values that are no character. A
 * result of 0 means "no reference", on which the plain-text converter keeps the "&" as ordinary
 * text.
 */
#include "common/htmlentities.h"

#include <QHash>

#include <iterator>

namespace pinloft {

namespace {

struct Entity {
    const char *name;
    // One UTF-16 unit is enough for every named character here; only numeric references can go
    // beyond U+FFFF.
    char16_t code;
};

// The named character references of HTML 4 with the upper-case forms Qt also knows.
constexpr Entity kEntities[] = {
    {"AMP", 0x26},      {"GT", 0x3e},       {"LT", 0x3c},       {"QUOT", 0x22},     {"quot", 0x22},
    {"amp", 0x26},      {"lt", 0x3c},       {"gt", 0x3e},       {"apos", 0x27},     {"percnt", 0x25},
    {"OElig", 0x152},   {"oelig", 0x153},   {"Scaron", 0x160},  {"scaron", 0x161},  {"Yuml", 0x178},
    {"fnof", 0x192},    {"circ", 0x2c6},    {"tilde", 0x2dc},   {"ensp", 0x2002},   {"emsp", 0x2003},
    {"thinsp", 0x2009}, {"zwnj", 0x200c},   {"zwj", 0x200d},    {"lrm", 0x200e},    {"rlm", 0x200f},
    {"ndash", 0x2013},  {"mdash", 0x2014},  {"lsquo", 0x2018},  {"rsquo", 0x2019},  {"sbquo", 0x201a},
    {"ldquo", 0x201c},  {"rdquo", 0x201d},  {"bdquo", 0x201e},  {"dagger", 0x2020}, {"Dagger", 0x2021},
    {"bull", 0x2022},   {"hellip", 0x2026}, {"permil", 0x2030}, {"prime", 0x2032},  {"Prime", 0x2033},
    {"lsaquo", 0x2039}, {"rsaquo", 0x203a}, {"oline", 0x203e},  {"frasl", 0x2044},  {"euro", 0x20ac},
    {"image", 0x2111},  {"weierp", 0x2118}, {"real", 0x211c},   {"trade", 0x2122},  {"alefsym", 0x2135},
    {"larr", 0x2190},   {"uarr", 0x2191},   {"rarr", 0x2192},   {"darr", 0x2193},   {"harr", 0x2194},
    {"crarr", 0x21b5},  {"lArr", 0x21d0},   {"uArr", 0x21d1},   {"rArr", 0x21d2},   {"dArr", 0x21d3},
    {"hArr", 0x21d4},   {"forall", 0x2200}, {"part", 0x2202},   {"exist", 0x2203},  {"empty", 0x2205},
    {"nabla", 0x2207},  {"isin", 0x2208},   {"notin", 0x2209},  {"ni", 0x220b},     {"prod", 0x220f},
    {"sum", 0x2211},    {"minus", 0x2212},  {"lowast", 0x2217}, {"radic", 0x221a},  {"prop", 0x221d},
    {"infin", 0x221e},  {"ang", 0x2220},    {"and", 0x2227},    {"or", 0x2228},     {"cap", 0x2229},
    {"cup", 0x222a},    {"int", 0x222b},    {"there4", 0x2234}, {"sim", 0x223c},    {"cong", 0x2245},
    {"asymp", 0x2248},  {"ne", 0x2260},     {"equiv", 0x2261},  {"le", 0x2264},     {"ge", 0x2265},
    {"sub", 0x2282},    {"sup", 0x2283},    {"nsub", 0x2284},   {"sube", 0x2286},   {"supe", 0x2287},
    {"oplus", 0x2295},  {"otimes", 0x2297}, {"perp", 0x22a5},   {"sdot", 0x22c5},   {"lceil", 0x2308},
    {"rceil", 0x2309},  {"lfloor", 0x230a}, {"rfloor", 0x230b}, {"lang", 0x2329},   {"rang", 0x232a},
    {"loz", 0x25ca},    {"spades", 0x2660}, {"clubs", 0x2663},  {"hearts", 0x2665}, {"diams", 0x2666},
    {"thetasym", 0x3d1}, {"upsih", 0x3d2},  {"piv", 0x3d6},     {"sigmaf", 0x3c2},
};

// Latin-1 from U+00A0 on, in code order.
constexpr const char *kLatin1Entities[] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
    "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
    "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
    "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
    "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
    "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
    "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// Greek capitals from U+0391 and small letters from U+03B1, in code order (U+03A2 is unassigned).
constexpr const char *kGreekEntities[] = {
    "Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta",  "Eta",     "Theta", "Iota", "Kappa", "Lambda", "Mu",
    "Nu",    "Xi",   "Omicron", "Pi",  "Rho",     nullptr, "Sigma",   "Tau",   "Upsilon", "Phi", "Chi",  "Psi",
    "Omega",
};

// Merges the three lists into a single name lookup. The local static is built once, even when
// threads make the first call together, and is only read afterwards.
const QHash<QString, char16_t> &entityTable()
{
    static const QHash<QString, char16_t> table = [] {
        QHash<QString, char16_t> t;
        for (const Entity &e : kEntities)
            t.insert(QString::fromLatin1(e.name), e.code);
        // The position gives the code, so an entry added or removed in the middle shifts all that
        // follow: "copy" at index 9 is 0xa0 + 9 = U+00A9.
        for (size_t i = 0; i < std::size(kLatin1Entities); ++i)
            t.insert(QString::fromLatin1(kLatin1Entities[i]), char16_t(0xa0 + i));
        for (size_t i = 0; i < std::size(kGreekEntities); ++i) {
            // The null entry at index 17 only holds the place of U+03A2, so that "Sigma" at index
            // 18 lands on U+03A3. Its small counterpart, U+03C2, comes from the first list as
            // "sigmaf".
            if (!kGreekEntities[i])
                continue;
            const QString capital = QString::fromLatin1(kGreekEntities[i]);
            t.insert(capital, char16_t(0x391 + i));
            // Small letters lie 0x20 above their capitals, so one list serves both: "Omega" at
            // index 24 gives U+03A9 and "omega" U+03C9.
            t.insert(capital.toLower(), char16_t(0x3b1 + i));
        }
        return t;
    }();
    return table;
}

// Numeric references to 0x80..0x9F mean the characters of Windows-1252 there, as in browsers.
constexpr char16_t kWindows1252[32] = {
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008d, 0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178,
};

} // namespace

char32_t htmlCharacterReference(QStringView name)
{
    // A lone "#" fails the size test and falls through to the name lookup, which finds nothing;
    // the test also makes digits[0] valid below.
    if (name.size() > 1 && name[0] == u'#') {
        QStringView digits = name.mid(1);
        int base = 10;
        if (digits[0] == u'x' || digits[0] == u'X') {
            digits = digits.mid(1);
            base = 16;
        }
        bool ok = false;
        const uint code = digits.toUInt(&ok, base);
        // No digits, as in "#x", a stray character, or a number too large for 32 bits all end here
        // as no reference. A number that parses but names no character gives U+FFFD further down
        // instead, since returning 0 for "#0" would leave its source text showing.
        if (!ok)
            return 0;
        // "#150" is 0x96, index 22 of the table, and so gives the en dash U+2013. Positions that
        // Windows-1252 leaves undefined, such as 0x81, map to themselves.
        if (code >= 0x80 && code < 0xa0)
            return kWindows1252[code - 0x80];
        // A reference to no character stands for one that could not be read.
        if (code == 0 || code > 0x10ffff || QChar::isSurrogate(code))
            return 0xfffd;
        return code;
    }
    // Names match with exact letter case, because case tells entries apart: "dagger" is U+2020 and
    // "Dagger" U+2021.
    const QHash<QString, char16_t> &table = entityTable();
    const auto found = table.constFind(name.toString());
    // No entry has the code 0, so 0 can only mean an unknown name.
    return found == table.cend() ? 0 : *found;
}

} // namespace pinloft
