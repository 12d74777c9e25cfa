// SPDX-License-Identifier: GPL-3.0-or-later
#include "transcripts.h"

namespace transcripts {
namespace {

// Builds the expected contents of six proof windows as plain values and hands them out through two
// lookups. The small helpers turn literals into one Control, and each exemple function fills a
// Window with its controls and its key, where position n holds the index of the sentence that
// belongs on line n. windows() runs the six builders once, on first use, and window() then picks
// from that vector by position. A key entry names a control of sourceArray by its index, so the
// key and the control list have to be edited together.
Control c(const char* name, int index, int left, int top, int width, int height,
          QStringView text = {}, QStringView tag = {}, QStringView toolTip = {}) {
    // The three views are copied into QStrings here, so a caller may pass a view of a temporary.
    // An omitted argument is a null view and becomes a null QString, which Qt compares equal to an
    // empty one. The names go through Latin-1, so they must stay within that range, while the
    // French texts are UTF-16.
    return {QString::fromLatin1(name), index,          QRectF(left, top, width, height),
            text.toString(),           tag.toString(), toolTip.toString()};
}

// Makes a control that belongs to no array: index -1 is the value the layout lookup is given for a
// single control, as in Command2(-1).
Control plain(const char* name, int left, int top, int width, int height, QStringView text = {}) {
    // Tag and tooltip are left out and so are expected to be empty; a single control that had
    // either would need c instead.
    return c(name, -1, left, top, width, height, text);
}

// A tooltip shared by the course rules of exemples 1 and 2. It is compared character by character,
// so its spelling is part of the expected value and changing one letter here alone makes
// storedWindows fail.
const char16_t kCours[] = u"Propriété déja établie en cours";
const char16_t kHypothese[] =
    u"On dit aussi \"d'après l'hypothèse\" (ensemble des renseignements fournis par l'énoncé)";
const char16_t kDiametre[] =
    u"Or si un point est sur un cercle alors de ce point on voit un \r\ndiamètre sous un angle "
    u"droit (cours).    \r\n";

// Here lines and sentences share one array. With a slotCount of 7, Text5(0) to Text5(6) are the
// empty lines and Text5(7) to Text5(13) the sentences, so it is the index, not the name, that
// tells them apart.
Window exemple1() {
    Window w{1, 7, QStringLiteral("Text5"), {}, {9, 10, 7, 11, 8, 13, 12}};
    // Every control of the window has to be listed, the headings and buttons as well, because the
    // test compares the number of controls before it looks them up one by one. The order of the
    // list is free, since the lookup goes by name and index.
    w.controls = {
        plain("Command2", 0, 0, 852, 492, u"VERIFIER"),
        plain("Command1", 840, 0, 1092, 492, u"CONTINUER"),
        plain("Text3", 3840, 0, 852, 372, u"ENONCE"),
        plain("Text2", 0, 480, 4692, 492,
              u"Considérer un triangle ABC. Les médiatrices de [AB] et [AC] se coupent en O. "
              u"Démontrer que la médiatrice de [BC] passe par O."),
        plain("Text4", 1440, 2160, 1572, 372, u"DEMONSTRATION"),
        c("Text5", 0, 0, 2640, 4692, 492),
        c("Text5", 7, 4800, 2640, 4692, 492, u"donc OA = OB\r\n", u"7"),
        c("Text5", 1, 0, 3120, 4692, 492),
        c("Text5", 8, 4800, 3120, 4692, 492, u"OA = OB et OA = OC donc OB = OC \r\n", u"8",
          u"Si deux longueurs sont égales à une même troisième alors ces deux longueurs sont "
          u"égales"),
        c("Text5", 2, 0, 3600, 4692, 492),
        c("Text5", 9, 4800, 3600, 4692, 492,
          u"O est sur la médiatrice de [AB] (d'après l'énoncé)\r\n", u"9", kHypothese),
        c("Text5", 3, 0, 4080, 4692, 492),
        c("Text5", 10, 4800, 4080, 4692, 492,
          u"Or, si un point est sur la médiatrice d'un segment alors ce point est à la même "
          u"distance des extrémités du segment (cours)\r\n",
          u"10", kCours),
        c("Text5", 4, 0, 4560, 4692, 492),
        c("Text5", 11, 4800, 4560, 4692, 492,
          u"De même, O est sur la médiatrice de [AC] donc OA = OC\r\n", u"11"),
        c("Text5", 5, 0, 5040, 4692, 492),
        c("Text5", 12, 4800, 5040, 4692, 492,
          u"donc O est sur la médiatrice de [BC] (CQFD)\r\n(Ce Qu'il Fallait Démontrer)\r\n",
          u"12"),
        c("Text5", 6, 0, 5520, 4692, 492),
        c("Text5", 13, 4800, 5520, 4692, 492,
          u"Or, si un point est à la même distance des extrémités d'un \r\nsegment alors ce "
          u"point est sur la médiatrice du segment (cours)\r\n",
          u"13", kCours),
        plain("Text1", 0, 6000, 7572, 852),
    };
    return w;
}

// Split like exemple1, lines at Text5(0) to Text5(6) and sentences at Text5(7) to Text5(13). A
// sentence's Tag repeats its index as text, so the Tag in a filled line tells which sentence was
// dropped there.
Window exemple2() {
    Window w{2, 7, QStringLiteral("Text5"), {}, {9, 10, 12, 11, 7, 8, 13}};
    // Text5(7) is put together from three pieces so that its run of 35 spaces before the line
    // break can be counted instead of judged by eye. The joined QString is a temporary, which
    // lives long enough because c copies the text before this statement ends.
    w.controls = {
        plain("Command2", 0, 0, 972, 492, u"VERIFIER"),
        plain("Command1", 960, 0, 1092, 492, u"CONTINUER"),
        plain("Text3", 3840, 0, 852, 372, u"ENONCE"),
        plain("Text2", 0, 480, 4692, 492,
              u"Considérer des parallélogrammes ABCD et AECF. O est le \r\nmilieu de [AC].  "
              u"Démontrer que BFDE est un parallélogramme.\r\n"),
        plain("Text4", 1440, 2160, 1572, 372, u"DEMONSTRATION"),
        c("Text5", 0, 0, 2640, 4692, 492),
        c("Text5", 7, 4800, 2640, 4692, 492,
          QString(QString::fromUtf16(u"O est le milieu de [BD] et O est le milieu de [EF]") +
                  QString(35, QLatin1Char(' ')) +
                  QString::fromUtf16(u"\r\ndonc [BD] et [EF] ont le même milieu.\r\n")),
          u"7"),
        c("Text5", 1, 0, 3120, 4692, 492),
        c("Text5", 8, 4800, 3120, 4692, 492,
          u"Or, si un quadrilatère a des diagonales qui ont le même milieu \r\nalors ce "
          u"quadrilatère est un parallélogramme (cours).\r\n",
          u"8", kCours),
        c("Text5", 2, 0, 3600, 4692, 492),
        c("Text5", 9, 4800, 3600, 4692, 492,
          u"ABCD est un parallélogramme et O est le milieu de [AC] (énoncé)\r\n", u"9", kHypothese),
        c("Text5", 3, 0, 4080, 4692, 492),
        c("Text5", 10, 4800, 4080, 4692, 492,
          u"Or, si un quadrilatère est un parallélogramme \r\nalors ses diagonales ont le même "
          u"milieu (cours).\r\n",
          u"10", kCours),
        c("Text5", 4, 0, 4560, 4692, 492),
        c("Text5", 11, 4800, 4560, 4692, 492,
          u"De même, AECF est un parallélogramme et O est le milieu de \r\n[AC] donc O est le "
          u"milieu de [EF].\r\n",
          u"11"),
        c("Text5", 5, 0, 5040, 4692, 492),
        c("Text5", 12, 4800, 5040, 4692, 492, u"Donc O est le milieu de [BD].\r\n", u"12"),
        c("Text5", 6, 0, 5520, 4692, 492),
        c("Text5", 13, 4800, 5520, 4692, 492, u"Donc BFDE est un parallélogramme (CQFD)\r\n",
          u"13"),
        plain("Text1", 0, 6000, 7452, 852),
    };
    return w;
}

// The sentences have an array of their own here, so Text5 and Text6 both count from 0 and Text5(4)
// and Text6(4) are different boxes: the first is the fifth line, the second a sentence.
Window exemple3() {
    Window w{3, 11, QStringLiteral("Text6"), {}, {4, 10, 0, 9, 6, 8, 1, 7, 2, 3, 5}};
    // Listed roughly from top to bottom of the window, so the two arrays are mixed and the Text6
    // indices jump about. Take the index from the argument, never from the position in the list.
    w.controls = {
        plain("Command2", 0, 0, 972, 492, u"VERIFIER"),
        plain("Command1", 960, 0, 1092, 492, u"CONTINUER"),
        plain("Text3", 3720, 0, 852, 372, u"ENONCE"),
        plain("Text2", 0, 480, 4572, 972,
              u"Considérer un quadrilatère ABCD. I est le milieu de [AB], J celui \r\nde [BC], K "
              u"celui de [CD] et L celui de [AD]. Démontrer que IJKL \r\nest un "
              u"parallélogramme.\r\n"),
        plain("Text4", 0, 1920, 1572, 288, u"DEMONSTRATION"),
        c("Text5", 0, 0, 2280, 4932, 288),
        c("Text5", 1, 0, 2520, 4932, 492),
        c("Text6", 10, 5040, 2640, 3732, 492,
          u"Or la droite qui passe par les milieux de deux côtés \r\nd'un triangle est parallèle "
          u"au troisième côté (cours)\r\n",
          u"10"),
        c("Text5", 2, 0, 3000, 4932, 288),
        c("Text5", 3, 0, 3240, 4932, 492),
        c("Text6", 6, 5040, 3240, 1692, 288, u"(IJ)//(AC) et (KL)//(AC)\r\n", u"6"),
        c("Text6", 2, 6840, 3240, 1572, 288, u"(IJ)//(KL) et (IL)//(JK)\r\n", u"2"),
        c("Text6", 0, 5040, 3600, 1212, 288, u"donc (IJ)//(AC)\r\n", u"0"),
        c("Text6", 5, 6360, 3600, 3132, 288, u"Donc IJKL est un parallélogramme (CQFD)\r\n", u"5"),
        c("Text5", 4, 0, 3720, 4932, 288),
        c("Text5", 5, 0, 3960, 4932, 492),
        c("Text6", 1, 5040, 3960, 1212, 288, u"donc (IJ)//(KL)\r\n", u"1"),
        c("Text6", 7, 6360, 3960, 2892, 288, u"On démontrerait de même que (IL)//(JK)\r\n", u"7"),
        // J is the midpoint of [BC], as the statement says.
        c("Text6", 4, 5040, 4320, 3732, 288,
          u"I est le milieu de [AB] et J le milieu de [BC] (énoncé)\r\n", u"4"),
        c("Text5", 6, 0, 4440, 4932, 288),
        c("Text5", 7, 0, 4680, 4932, 288),
        c("Text6", 3, 5040, 4680, 2412, 732,
          u"Or un parallélogramme est un quadrilatère dont les côtés \r\nopposés sont parallèles "
          u"(cours)\r\n",
          u"3"),
        c("Text6", 9, 7560, 4680, 1932, 732,
          u"De même, K est le milieu de [CD] et L le milieu de [AD] donc (KL)//(AC)\r\n", u"9"),
        c("Text5", 8, 0, 4920, 4932, 288),
        c("Text5", 9, 0, 5160, 4932, 492),
        c("Text6", 8, 5040, 5520, 3972, 492,
          u"Or, si deux droites sont parallèles à une même \r\ntroisième alors ces deux droites "
          u"sont parallèles (cours)\r\n",
          u"8"),
        c("Text5", 10, 0, 5640, 4932, 288),
        plain("Text1", 0, 6120, 7452, 732),
    };
    return w;
}

// The largest of the six, with 12 lines in Text5 and 12 sentences in Text6, both numbered 0 to 11.
Window exemple4() {
    Window w{4, 12, QStringLiteral("Text6"), {}, {6, 10, 5, 9, 11, 7, 4, 3, 0, 2, 8, 1}};
    // Both buttons have a negative top, -120 twips, which is compared as it stands. It does not
    // show in the open window, where the buttons are placed from the bottom right corner and only
    // their width and height are kept.
    w.controls = {
        plain("Command2", 0, -120, 1092, 492, u"VERIFIER"),
        plain("Command1", 1080, -120, 1212, 492, u"CONTINUER"),
        plain("Text3", 4080, 0, 852, 288, u"ENONCE"),
        plain("Text2", 0, 360, 4932, 852,
              u"Considérer un parallélogramme ABCD de centre O. La \r\nperpendiculaire menée par A "
              u"à (BD) et la perpendiculaire menée \r\npar B à (AC) se coupent en H. Démontrer "
              u"que (OH) est \r\nperpendiculaire à (CD)\r\n"),
        plain("Text4", 0, 1320, 1572, 288, u"DEMONSTRATION"),
        c("Text5", 0, 0, 1680, 4932, 288),
        c("Text5", 1, 0, 1920, 4932, 492),
        c("Text5", 2, 0, 2400, 4932, 372),
        c("Text6", 1, 5040, 2400, 3012, 288, u"donc (OH) perpendiculaire à (CD) (CQFD) \r\n", u"1"),
        c("Text6", 3, 5040, 2640, 4212, 492,
          u"Or un parallélogramme est un quadrilatère dont \r\nles côtés opposés sont parallèles "
          u"(cours)\r\n",
          u"3"),
        c("Text5", 3, 0, 2724, 4932, 528),
        c("Text6", 6, 5040, 3120, 2772, 288, u"(AH) perpendiculaire à (BO) (énoncé)\r\n", u"6"),
        c("Text6", 0, 7800, 3120, 1332, 288, u"donc (AB)//(CD)\r\n", u"0"),
        c("Text5", 4, 0, 3204, 4932, 288),
        c("Text6", 9, 5040, 3360, 3132, 492,
          u"De même, (BH) perpendiculaire à (AO) \r\ndonc (BH) est une hauteur du triangle "
          u"ABO\r\n",
          u"9"),
        c("Text5", 5, 0, 3480, 4932, 492),
        c("Text6", 2, 5040, 3840, 3012, 288, u"(OH) perpendiculaire à (AB) et (AB)//(CD)\r\n",
          u"2"),
        c("Text5", 6, 0, 3924, 4932, 288),
        c("Text6", 8, 5040, 4080, 4332, 492,
          u"Or, si deux droites sont parallèles alors une \r\nperpendiculaire à l'une est "
          u"perpendiculaire à l'autre (cours)\r\n",
          u"8"),
        c("Text5", 7, 0, 4200, 4932, 492),
        c("Text6", 4, 5040, 4560, 3852, 288,
          u"D'autre part, ABCD est un parallélogramme (énoncé)\r\n", u"4"),
        c("Text5", 8, 0, 4680, 4932, 288),
        c("Text6", 7, 5040, 4800, 2532, 492,
          u"Donc (OH) est la troisième hauteur \r\net (OH) perpendiculaire à (AB)\r\n", u"7"),
        c("Text6", 5, 7560, 4800, 1932, 492, u"Donc (AH) est une hauteur du triangle ABO\r\n",
          u"5"),
        c("Text5", 9, 0, 4920, 4932, 288),
        c("Text5", 10, 0, 5160, 4932, 492),
        c("Text6", 10, 5040, 5280, 4452, 492,
          u"Or une hauteur d'un triangle est une droite qui passe par un \r\nsommet et qui est "
          u"perpendiculaire au côté opposé (cours).\r\n",
          u"10"),
        c("Text5", 11, 0, 5640, 4932, 408),
        c("Text6", 11, 4920, 5760, 4572, 288,
          u"Or, les hauteurs d'un triangle passent par un même point (cours)\r\n", u"11"),
        plain("Text1", 0, 6120, 6852, 732),
    };
    return w;
}

Window exemple5() {
    Window w{5, 7, QStringLiteral("Text5"), {}, {12, 15, 11, 8, 10, 13, 14}};
    // Lines and sentences have different heights and tops, so a sentence does not always stand
    // beside a line: Text5(14) is at 3960 while the nearest line, Text5(3), is at 4080.
    w.controls = {
        plain("Command2", 0, 0, 972, 492, u"VERIFIER"),
        plain("Command1", 960, 0, 1092, 492, u"CONTINUER"),
        plain("Text3", 3840, 0, 852, 372, u"ENONCE"),
        plain("Text2", 0, 480, 4692, 1092,
              u"Considérer un cercle de centre I et un cercle de centre J qui se \r\ncoupent en A "
              u"et B. [AC] est diamètre du premier cercle et [AD] \r\nun diamètre du second. "
              u"Démontrer que les points B, C et D sont \r\nalignés.\r\n"),
        plain("Text4", 0, 2040, 1572, 372, u"DEMONSTRATION"),
        c("Text5", 0, 0, 2640, 4692, 492),
        c("Text5", 15, 4800, 2640, 4692, 492, kDiametre, u"15"),
        c("Text5", 1, 0, 3120, 4692, 492),
        c("Text5", 8, 4800, 3120, 4692, 492,
          u"De même B est sur le cercle de centre J et [AD] est un diamètre \r\nde ce cercle donc "
          u"l'angle ABD est un angle droit.\r\n",
          u"8"),
        c("Text5", 2, 0, 3600, 4692, 492),
        c("Text5", 10, 4800, 3600, 4692, 372, u"Les angles ABC et ABD sont des angles droits\r\n",
          u"10"),
        c("Text5", 14, 4800, 3960, 4692, 372,
          u"Autrement dit, les points B, C et D sont alignés (CQFD).\r\n", u"14"),
        c("Text5", 3, 0, 4080, 4692, 492),
        c("Text5", 12, 4800, 4320, 4692, 492,
          u"B est sur le cercle de centre I et [AC] est un diamètre de ce cercle (données). \r\n",
          u"12"),
        c("Text5", 4, 0, 4560, 4692, 372),
        c("Text5", 13, 4800, 4800, 4692, 732,
          u"Donc C et D sont sur la droite qui passe par B et qui est perpendiculaire à (AB).\r\n",
          u"13"),
        c("Text5", 5, 0, 4920, 4692, 612),
        c("Text5", 6, 0, 5520, 4692, 372),
        c("Text5", 11, 4800, 5520, 4692, 372, u"Donc l'angle ABC est un angle droit.\r\n", u"11"),
        plain("Text1", 0, 6000, 7452, 852),
    };
    return w;
}

// Eight lines, Text5(0) to Text5(7), and eight sentences, Text5(8) to Text5(15). Index 7 is
// therefore a line here, though it is a sentence in exemples 1 and 2.
Window exemple6() {
    Window w{6, 8, QStringLiteral("Text5"), {}, {12, 15, 13, 8, 9, 14, 10, 11}};
    w.controls = {
        plain("Command2", 0, 0, 972, 492, u"VERIFIER"),
        plain("Command1", 960, 0, 1092, 492, u"CONTINUER"),
        plain("Text3", 3840, 0, 852, 372, u"ENONCE"),
        plain("Text2", 0, 480, 4692, 1332,
              u"Considérer un cercle de centre I et un cercle de centre J qui se \r\ncoupent en A "
              u"et B. [AC] est diamètre du premier cercle et [AD] \r\nun diamètre du second. (AC) "
              u"recoupe le cercle de centre J en M \r\net (AD) recoupe le cercle de centre I en N. "
              u"Démontrer que (AB), \r\n(CN) et (DM) passent en même point.\r\n"),
        plain("Text4", 0, 2040, 1572, 372, u"DEMONSTRATION"),
        c("Text5", 0, 0, 2520, 4692, 492),
        c("Text5", 15, 4800, 2520, 4692, 492, kDiametre, u"15"),
        c("Text5", 1, 0, 3000, 4692, 492),
        c("Text5", 8, 4800, 3000, 4692, 732,
          u"De même M est sur le cercle de centre J et [AD] est un diamètre \r\nde ce cercle donc "
          u"l'angle AMD est un angle droit et (DM) est une hauteur de ACD.\r\n",
          u"8"),
        c("Text5", 2, 0, 3480, 4692, 288),
        c("Text5", 3, 0, 3720, 4692, 732),
        c("Text5", 9, 4800, 3720, 4692, 492,
          u"D'autre part, (AB) est une hauteur de ACD (démontré dans l'exemple 5).\r\n", u"9"),
        c("Text5", 10, 4800, 4200, 4692, 372,
          u"Or les hauteurs d'un triangle passent par un même point (cours).\r\n", u"10"),
        c("Text5", 4, 0, 4440, 4692, 492),
        // The triangle is ACD, as in the statement and the other lines.
        c("Text5", 14, 4800, 4524, 4692, 288, u"(CN), (DM) et (AB) sont des hauteurs de ACD.\r\n",
          u"14"),
        c("Text5", 12, 4800, 4800, 4692, 492,
          u"N est sur le cercle de centre I et [AC] est un diamètre de ce cercle \r\n(données). "
          u"\r\n",
          u"12"),
        c("Text5", 5, 0, 4920, 4692, 408),
        c("Text5", 13, 4800, 5244, 4692, 288, u"Donc (CN) est une hauteur de ACD.\r\n", u"13"),
        c("Text5", 6, 0, 5280, 4692, 372),
        c("Text5", 11, 4800, 5520, 4692, 372,
          u"Donc (DM), (CN) et (AB) passent par un même point (CQFD).\r\n", u"11"),
        c("Text5", 7, 0, 5604, 4692, 288),
        plain("Text1", 0, 6000, 7452, 852),
    };
    return w;
}

}  // namespace

// The vector lives in a function, so it is built when a test first asks for it and not during
// static initialisation. Later calls return the same object, and references into it hold until the
// program ends.
const std::vector<Window>& windows() {
    // The order matters: window() finds exemple n at position n - 1, so a new window goes at the
    // end, with an example number one above the last.
    static const std::vector<Window> all = {exemple1(), exemple2(), exemple3(),
                                            exemple4(), exemple5(), exemple6()};
    return all;
}

// Takes the number used in the window names, counted from 1: window(3) reads position 2, the
// result of exemple3().
const Window& window(int example) {
    // at() checks the range, so 7 throws std::out_of_range; 0 does too, because -1 becomes a huge
    // unsigned position.
    return windows().at(example - 1);
}

}  // namespace transcripts
