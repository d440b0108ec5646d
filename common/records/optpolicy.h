// TAG_OPTPOLICY: the leg rule of one two-leg option strategy, as the order form, the complex
// option panel and the conditional complex options keep it per strategy of a kind. The values
// come from the strategy's leg template (FillStrategyTemplate): its leg count, its strike
// relation byte, then the call/put and side of each leg widened to 32 bits. The record holds no
// pointer, so it is the same in both builds; its padding after the relation byte is part of it
// (a rule made from a template starts with every byte at 0xFF).
#pragma once

#include "common/records/recordtypes.h"

#include <cstdint>

struct TAG_OPTPOLICY {
    std::int32_t LegCount; // 1 or 2; -1 for a rule built from the leg controls
    std::uint8_t Relation; // the template's strike relation (1, 2, 3, 4, 101)
    std::uint8_t Reserved5[3];
    std::int32_t Leg1CallPut; // 1 call, 2 put
    std::int32_t Leg2CallPut; // 1 call, 2 put, -1 without a second leg
    std::int32_t Leg1Side; // 1 buy, 2 sell
    std::int32_t Leg2Side; // 1 buy, 2 sell, -1 without a second leg

    // Whether the legs' strikes as the controls stand (p) fit a stored rule's relation (q): the
    // same relation, or a rule of "not above" (2) met by equal (1) or below (3).
    static bool RelationFits(const TAG_OPTPOLICY& p, const TAG_OPTPOLICY& q)
    {
        return p.Relation == q.Relation || (q.Relation == 2 && (p.Relation == 1 || p.Relation == 3));
    }
    // Leg 1 against leg 1 and leg 2 against leg 2 (a time spread, where leg order matters).
    static bool MatchesOrdered(const TAG_OPTPOLICY& p, const TAG_OPTPOLICY& q)
    {
        return p.Leg1CallPut == q.Leg1CallPut && p.Leg2CallPut == q.Leg2CallPut && p.Leg1Side == q.Leg1Side &&
            p.Leg2Side == q.Leg2Side && RelationFits(p, q);
    }
    // The call/put pair and the side pair each in either order.
    static bool MatchesUnordered(const TAG_OPTPOLICY& p, const TAG_OPTPOLICY& q)
    {
        const bool kinds = (p.Leg1CallPut == q.Leg1CallPut && p.Leg2CallPut == q.Leg2CallPut) ||
            (p.Leg1CallPut == q.Leg2CallPut && p.Leg2CallPut == q.Leg1CallPut);
        const bool sides = (p.Leg1Side == q.Leg1Side && p.Leg2Side == q.Leg2Side) ||
            (p.Leg1Side == q.Leg2Side && p.Leg2Side == q.Leg1Side);
        return kinds && sides && RelationFits(p, q);
    }
};
VANTORO_RECORD_OFFSET(TAG_OPTPOLICY, Relation, 4, 4);
VANTORO_RECORD_OFFSET(TAG_OPTPOLICY, Leg1CallPut, 8, 8);
VANTORO_RECORD_OFFSET(TAG_OPTPOLICY, Leg2CallPut, 12, 12);
VANTORO_RECORD_OFFSET(TAG_OPTPOLICY, Leg1Side, 16, 16);
VANTORO_RECORD_OFFSET(TAG_OPTPOLICY, Leg2Side, 20, 20);
VANTORO_RECORD_SIZE(TAG_OPTPOLICY, 24, 24);
