/*
 * Turns a Fault and the words of one case into the French sentence that reports it. sentence()
 * picks a fixed template, and say() copies it with the blanks %1 to %9 filled from its word list,
 * in order. No state is kept between calls. Callers and templates must agree on the number and
 * order of the words for each fault, which the compiler does not check. The place of a fault is
 * not part of the sentence: the JSON reader keeps it beside the text in a LoadError.
 */
#include "model/loadfaults.h"

#include <cstddef>

namespace exercise {

// Names from the file stand in « »; the format's own words (field names, kinds, roles) stay
// as the file spells them, since that is what the teacher must write.
std::string_view sentence(Fault fault)
{
    // The views point at string literals, which last as long as the program, so a caller may keep
    // them. With no default label, a compiler can warn when a new Fault has no case.
    switch (fault) {
    case Fault::FileTooBig:
        return "le fichier fait %1 octets, au-delà du maximum de %2";
    case Fault::FileEmpty:
        return "le fichier est vide";
    case Fault::NotUtf8:
        return "le fichier n'est pas en UTF-8 : l'octet à la position %1 (en comptant depuis 0) "
               "n'en est pas";
    case Fault::CannotRead:
        return "impossible de lire %1";
    case Fault::CannotReadBecause:
        return "impossible de lire %1 : %2";
    case Fault::Unreadable:
        return "le fichier n'a pas pu être lu : %1";
    case Fault::NoMemory:
        return "pas assez de mémoire pour lire le fichier";
    case Fault::NotJson:
        return "le texte n'est pas du JSON correct (%1)";
    case Fault::NotJsonAt:
        return "le texte n'est pas du JSON correct à la ligne %1, colonne %2 (%3)";
    case Fault::BinaryData:
        return "des données binaires ne sont pas du JSON";
    case Fault::GivenTwice:
        return "« %1 » est donné deux fois";
    case Fault::NestedTooDeep:
        return "plus de %1 niveaux de listes et d'objets imbriqués";
    case Fault::NoExercise:
        return "le fichier ne contient pas d'exercice : un objet { } est attendu";
    case Fault::UnknownFormat:
        return "ce programme lit la version %1 du format ; il ne connaît pas de version %2";
    // No blank for the name: the path given with the fault already ends in it.
    case Fault::Missing:
        return "ce champ manque";
    case Fault::UnknownField:
        return "ce champ n'existe pas ici";
    case Fault::ObjectExpected:
        return "un objet { } est attendu";
    case Fault::ArrayExpected:
        return "une liste [ ] est attendue";
    // %1 is a noun with its article, as in "il faut au moins une ligne"; the next two faults take
    // a number and a bare plural instead.
    case Fault::AtLeastOne:
        return "il faut au moins %1";
    case Fault::AtLeast:
        return "il faut au moins %1 %2";
    // The count found, the plural noun, the limit: 25, lignes and 20 give "25 lignes, au-delà du
    // maximum de 20".
    case Fault::TooMany:
        return "%1 %2, au-delà du maximum de %3";
    case Fault::TextExpected:
        return "un texte entre guillemets est attendu";
    case Fault::EmptyText:
        return "le texte est vide";
    // The reader counts UTF-16 units, so a character outside the basic plane, such as an emoji,
    // counts as two.
    case Fault::TooLong:
        return "%1 caractères, au-delà du maximum de %2";
    case Fault::ControlCharacter:
        return "contient un caractère de contrôle (un saut de ligne, une tabulation…)";
    // Also the answer to 3.0, which the JSON library reads as a floating number.
    case Fault::WholeExpected:
        return "un nombre entier est attendu";
    case Fault::WholeBetween:
        return "un nombre entier de %1 à %2 est attendu";
    case Fault::NumberExpected:
        return "un nombre est attendu";
    // The reader cuts its limits to int before passing them, so the text says 200 rather than
    // 200.000000.
    case Fault::NumberBetween:
        return "un nombre de %1 à %2 est attendu";
    case Fault::FlagExpected:
        return "true ou false est attendu";
    case Fault::ColourExpected:
        return "une couleur \"#RRGGBB\" est attendue";
    case Fault::PointExpected:
        return "[x, y], deux nombres entiers, est attendu";
    case Fault::RectExpected:
        return "[gauche, haut, largeur, hauteur], quatre nombres entiers, est attendu";
    case Fault::RectOrPlaceExpected:
        return "[gauche, haut, largeur, hauteur] ou [gauche, haut], des nombres entiers, est "
               "attendu";
    case Fault::OutsideWindow:
        return "hors de la fenêtre";
    case Fault::NotPictureName:
        return "« %1 » n'est pas un nom de fichier d'image (sans dossier, finissant par .svg, "
               ".png, .jpg, .jpeg ou .webp)";
    case Fault::ListedTwice:
        return "« %1 » est deux fois dans la liste";
    case Fault::NotListedInPictures:
        return "« %1 » n'est pas dans pictures";
    case Fault::NotCarriedNotSvg:
        return "« %1 » n'est pas un SVG : le fichier doit le porter dans pictureFiles, il ne "
               "peut pas être à côté du fichier d'exercice";
    case Fault::Base64Expected:
        return "les octets de l'image en base64, un texte entre guillemets, sont attendus";
    case Fault::NotBase64:
        return "ce n'est pas du base64 (A-Z, a-z, 0-9, + et /, complété par des =, rien d'autre)";
    case Fault::PictureTooBig:
        return "l'image fait %1 octets, au-delà du maximum de %2";
    case Fault::CarriedPicturesTooBig:
        return "les images portées font ensemble %1 octets, au-delà du maximum de %2";
    case Fault::NotThatKindOfPicture:
        return "ce n'est pas une image %1, comme son nom le dit";
    case Fault::NotBesideTheFile:
        return "« %1 » n'est pas à côté du fichier d'exercice";
    case Fault::PictureFileTooBig:
        return "« %1 » fait %2 octets, au-delà du maximum de %3";
    case Fault::OutsideTheFolder:
        return "« %1 » mène hors du dossier de l'exercice : seul un fichier de ce dossier est lu";
    case Fault::NotARegularFile:
        return "« %1 » n'est pas un fichier ordinaire";
    case Fault::NotAnSvg:
        return "« %1 » n'est pas une image SVG, comme son nom le dit";
    // The list is spelled out by hand, here and for the roles below: a kind or role added to the
    // format has to be added to it.
    case Fault::UnknownKind:
        return "« %1 » n'est aucun des genres picture, arrow, line, label, answerBox, button";
    case Fault::NameTaken:
        return "« %1 » est déjà le nom de elements[%2]";
    case Fault::UnknownRole:
        return "« %1 » n'est aucun des rôles finishButton, pointsCaption, markCaption, "
               "correctionButton, tryAgainButton";
    // The role, the kind it belongs to, then the kind of the element it was given to.
    case Fault::RoleOfAnotherKind:
        return "« %1 » est le rôle d'un %2, pas d'un %3";
    case Fault::RoleTaken:
        return "« %1 » est déjà le rôle de elements[%2]";
    case Fault::RoleMissing:
        return "aucun élément n'a le rôle « %1 »";
    case Fault::ButtonMissing:
        return "aucun bouton n'a le rôle « %1 »";
    case Fault::RoleWithoutOption:
        return "« %1 » ne sert que si afterMarking.%2 vaut true";
    case Fault::TextAndInstruction:
        return "« text » et « instruction » sont donnés tous deux : une étiquette n'en montre "
               "qu'un";
    case Fault::NoInstructionLine:
        return "les consignes n'ont pas de ligne %1 (elles se comptent à partir de 0)";
    case Fault::NoElementNamed:
        return "aucun élément ne s'appelle « %1 »";
    case Fault::NotOfKind:
        return "« %1 » est un %2, pas un %3";
    case Fault::EntryTaken:
        return "« %1 » a déjà son entrée, %2";
    case Fault::BoxWithoutEntry:
        return "la case de réponse « %1 » n'a pas d'entrée dans boxes";
    case Fault::ArrowWithoutEntry:
        return "la flèche « %1 » n'a pas d'entrée dans arrows";
    case Fault::OnlySpaces:
        return "rien que des espaces";
    case Fault::AlreadyAccepted:
        return "« %1 » est déjà une réponse acceptée dans cette case";
    case Fault::NotADirection:
        return "« %1 » n'est aucune des directions de cette flèche";
    case Fault::ScaleTooSmall:
        return "%1 est moins que les %2 points que l'exercice peut donner";
    // These braces come out as they stand: say() treats only % and a digit from 1 to 9 as a blank.
    case Fault::UnknownBrace:
        return "une accolade ne peut ouvrir que {points}, {scale}, {mark} ou {outOf}";
    case Fault::CaptionLacks:
        return "ne dit nulle part %1";
    case Fault::TakesNoFocus:
        return "« %1 » est un %2, qui ne prend pas le focus du clavier";
    case Fault::AlreadyInTabOrder:
        return "« %1 » est déjà dans l'ordre de tabulation";
    case Fault::LeftOutOfTabOrder:
        return "laisse de côté « %1 », que le clavier doit atteindre";
    case Fault::ExerciseMissing:
        return "l'exercice manque au programme";
    }
    // Only for a value that matches no case; say() then returns an empty string.
    return {};
}

std::string say(Fault fault, std::initializer_list<std::string> words)
{
    const std::string_view text = sentence(fault);
    std::string said;
    said.reserve(text.size());
    // Goes byte by byte through UTF-8: no byte of an accented letter equals an ASCII one, so none
    // is mistaken for % or a digit.
    for (std::size_t at = 0; at < text.size(); ++at) {
        // The length test keeps a % at the very end from reading past the text. One digit is all a
        // blank takes: %12 would be blank 1 followed by a 2.
        const bool blank =
            text[at] == '%' && at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9';
        if (!blank) {
            said += text[at];
            continue;
        }
        // Steps onto the digit, and the loop's own increment then passes it; '1' is word 0.
        const auto index = std::size_t(text[++at] - '1');
        // A blank without a word leaves nothing, and a spare word is ignored. The word goes in
        // unscanned, so a file name containing %1 comes out unchanged.
        if (index < words.size())
            said += *(words.begin() + index);
    }
    return said;
}

} // namespace exercise
