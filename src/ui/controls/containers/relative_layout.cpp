#include "ui/controls/containers/relative_layout.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "ui/controls/containers/layout_flags.h"

namespace ostrel::ui {
namespace {

/// An edge of a rectangle, and the side of it on which a child lies.
struct Edge {
  /// Where the child starts when it keeps `distance` from this edge of the rectangle.
  void Place(POINT& origin, SIZE size, const RECT& rect, int distance = 0) const {
    const bool horizontal = side == &RECT::left || side == &RECT::right;
    const int64_t length = horizontal ? size.cx : size.cy;
    (horizontal ? origin.x : origin.y) =
        AddClamped(rect.*side, before ? -length - distance : distance);
  }

  LONG RECT::*side;
  /// The child lies to the left of the edge, or above it.
  bool before;
};

constexpr Edge kInsideLeft = {&RECT::left, false};
constexpr Edge kInsideTop = {&RECT::top, false};
constexpr Edge kInsideRight = {&RECT::right, true};
constexpr Edge kInsideBottom = {&RECT::bottom, true};
constexpr Edge kOutsideLeft = {&RECT::left, true};
constexpr Edge kOutsideTop = {&RECT::top, true};
constexpr Edge kOutsideRight = {&RECT::right, false};
constexpr Edge kOutsideBottom = {&RECT::bottom, false};

enum class RuleKind {
  kNeighbour,
  /// The parent can stand in for a missing anchor.
  kAlignment,
  /// Likewise, and it has a distance. Without an anchor it lies inside the parent's edge.
  kMargin,
};

struct AnchorRule {
  const wchar_t* attribute;
  RuleKind kind;
  Edge edge;
};

/// A later rule overrides an earlier one.
constexpr AnchorRule kAnchorRules[] = {
    {L"layout_below", RuleKind::kNeighbour, kOutsideBottom},
    {L"layout_above", RuleKind::kNeighbour, kOutsideTop},
    {L"layout_toLeftOf", RuleKind::kNeighbour, kOutsideLeft},
    {L"layout_toRightOf", RuleKind::kNeighbour, kOutsideRight},
    {L"layout_alignTop", RuleKind::kAlignment, kInsideTop},
    {L"layout_alignLeft", RuleKind::kAlignment, kInsideLeft},
    {L"layout_alignBottom", RuleKind::kAlignment, kInsideBottom},
    {L"layout_alignRight", RuleKind::kAlignment, kInsideRight},
    {L"layout_marginBottom", RuleKind::kMargin, kOutsideBottom},
    {L"layout_marginLeft", RuleKind::kMargin, kOutsideLeft},
    {L"layout_marginRight", RuleKind::kMargin, kOutsideRight},
    {L"layout_marginTop", RuleKind::kMargin, kOutsideTop},
};

constexpr std::pair<const wchar_t*, Edge> kParentAlignments[] = {
    {L"layout_alignParentBottom", kInsideBottom},
    {L"layout_alignParentLeft", kInsideLeft},
    {L"layout_alignParentTop", kInsideTop},
    {L"layout_alignParentRight", kInsideRight},
};

/// A rule as it applies to one child.
struct Constraint {
  Edge edge;
  int distance;
  /// Without a sibling, the edge is the parent's.
  std::optional<Weak<DSControl>> sibling;
};

struct RelativeLayoutParams {
  Weak<DSControl> child;
  SIZE size{};
  std::vector<Constraint> constraints;
};

std::optional<Constraint> ReadConstraint(const AnchorRule& rule, const DSAttributeStore& store,
                                         const DSChildList& siblings) {
  int distance = 0;
  const std::wstring anchor = rule.kind == RuleKind::kMargin
                                  ? store.GetIdRefAndNumber(rule.attribute, &distance)
                                  : store.GetIdRef(rule.attribute);
  if (anchor.empty()) {
    if (distance <= 0) return std::nullopt;
    return Constraint{{rule.edge.side, !rule.edge.before}, distance, std::nullopt};
  }
  if (DSControl* const sibling = siblings.FindItemByName(anchor.c_str())) {
    return Constraint{rule.edge, distance, sibling};
  }
  if (rule.kind == RuleKind::kNeighbour ||
      !store.GetBoolAttribute(L"layout_alignWithParentIfMissing")) {
    return std::nullopt;
  }
  return Constraint{rule.edge, distance, std::nullopt};
}

RelativeLayoutParams ReadParams(DSControl& child, const DSChildList& siblings, SIZE box) {
  const DSAttributeStore& store = child.GetAttributeStore();
  RelativeLayoutParams params{&child, GetLayoutSize(child, GetLayoutFlags(store), box), {}};
  for (const AnchorRule& rule : kAnchorRules) {
    if (auto constraint = ReadConstraint(rule, store, siblings)) {
      params.constraints.push_back(*std::move(constraint));
    }
  }
  return params;
}

void AlignInParent(POINT& origin, SIZE size, const DSAttributeStore& store, const RECT& box) {
  for (const auto& [attribute, edge] : kParentAlignments) {
    if (store.GetBoolAttribute(attribute)) edge.Place(origin, size, box);
  }
  const bool centred = store.GetBoolAttribute(L"layout_centerInparent");
  const POINT centre = CenteredOrigin(box, size);
  if (centred || store.GetBoolAttribute(L"layout_centerHrizontal")) origin.x = centre.x;
  if (centred || store.GetBoolAttribute(L"layout_centerVertical")) origin.y = centre.y;
}

/// False while the child waits for a sibling.
bool TryToPlace(const RelativeLayoutParams& params, const RECT& box,
                std::set<const DSControl*>& placed) {
  if (!params.child) return true;
  POINT origin = {box.left, box.top};
  for (const auto& [edge, distance, sibling] : params.constraints) {
    if (sibling && !placed.contains(sibling->Get())) return false;
    edge.Place(origin, params.size, sibling ? sibling->Get()->GetPos() : box, distance);
  }
  AlignInParent(origin, params.size, params.child->GetAttributeStore(), box);
  placed.insert(params.child.Get());
  params.child->SetPos(RectAt({ClampCoordinate(origin.x), ClampCoordinate(origin.y)}, params.size));
  return true;
}

}  // namespace

void DSRelativeLayout::SetPos(const RECT& rect) {
  BeginLayout(rect);
  const RECT box = GetPaddedRect();
  std::map<std::wstring, RelativeLayoutParams> waiting;
  ForEachChild(
      [&](DSControl& child) { waiting[child.GetName()] = ReadParams(child, *this, SizeOf(box)); });

  std::set<const DSControl*> placed;
  const auto place = [&](const auto& entry) { return TryToPlace(entry.second, box, placed); };
  // A pass that places nobody leaves only those that can never be placed.
  while (std::erase_if(waiting, place) > 0) {
  }
}

void* DSRelativeLayout::GetInterfaceByName(const wchar_t* name) {
  return NamesInterface(name, L"dsrelativelayout") ? this : DSContainerUI::GetInterfaceByName(name);
}

SIZE DSRelativeLayout::EstimateSize(SIZE available) {
  return GetBandSize(GetAttributeStore(), available)
      .value_or(DSContainerUI::EstimateSize(available));
}

}  // namespace ostrel::ui
