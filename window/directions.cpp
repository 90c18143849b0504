#include "directions.h"

#include "flowarrows.h"

#include <algorithm>

using namespace Qt::StringLiterals;

const std::array<Direction, DirectionCount> &directions()
{
    namespace keyword = rules::keyword;
    // "gauche" is the leftward picture.
    static const std::array<Direction, DirectionCount> table{{
        {keyword::Up, u"up"_s, {9, 7}, u"vers le haut"_s},
        {keyword::Down, u"down"_s, {11, 100}, u"vers le bas"_s},
        {keyword::Left, u"gauche"_s, {76, 13}, u"vers la gauche"_s},
        {keyword::Right, u"right"_s, {83, 74}, u"vers la droite"_s},
        {keyword::Up2, u"up2"_s, {220, 24}, u"vers le haut et la droite"_s},
        {keyword::Down2, u"down2"_s, {224, 122}, u"vers le bas et la gauche"_s},
    }};
    return table;
}

const Direction *find_direction(const QString &keyword)
{
    const auto &table = directions();
    const auto found = std::find_if(table.begin(), table.end(), [&](const Direction &direction) {
        return direction.keyword == keyword;
    });
    return found == table.end() ? nullptr : &*found;
}
