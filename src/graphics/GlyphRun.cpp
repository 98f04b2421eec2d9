/*
 * Answers GlyphRun's caret and measuring queries from its clusters and caret stops. An offset is
 * turned into a visual x by finding the cluster holding it and interpolating between the cluster's
 * left and right edges by the share of that cluster's caret stops the offset has passed, counted
 * from the right edge in right-to-left clusters. xAt, offsetAt, prefixAdvance and fitCount depend
 * on clusters being sorted by offset and stops being ascending.
 */
#include "graphics/GlyphRun.h"

#include <algorithm>
#include <cmath>

namespace cw::graphics {
namespace {

// Both bounds use upper_bound, so this counts stops s with from < s <= to; with stops {0, 1, 3,
// 4}, from 0 and to 3 it counts 1 and 3, giving 2.
std::size_t stopsIn(const std::vector<std::uint32_t>& stops, std::size_t from, std::size_t to) {
    return std::size_t(std::upper_bound(stops.begin(), stops.end(), to) -
                       std::upper_bound(stops.begin(), stops.end(), from));
}

// How far into the cluster (0 to 1, in its reading direction) the offset stands: a ligature of
// several characters is shared out evenly among them.
float fractionInto(const GlyphRun& run, const GlyphRun::Cluster& c, std::size_t offset) {
    if (offset <= c.offset) return 0;
    if (offset >= c.offset + c.length) return 1;
    const std::size_t all = stopsIn(run.stops, c.offset, c.offset + c.length);
    // A two-unit ligature at offset 2 with stops 2, 3 and 4 has all = 2, so offset 3 lies at 1 / 2
    // = 0.5 of its width. A cluster with no stop after its start counts as wholly passed.
    return all == 0 ? 1 : float(stopsIn(run.stops, c.offset, offset)) / float(all);
}

float positionIn(const GlyphRun& run, const GlyphRun::Cluster& c, std::size_t offset) {
    const float f = fractionInto(run, c, offset);
    // A right-to-left cluster is read from its right edge, so fraction 0 maps to right and 1 to
    // left.
    return c.rightToLeft ? c.right - f * (c.right - c.left) : c.left + f * (c.right - c.left);
}

// The cluster that holds the unit at `offset`.
const GlyphRun::Cluster* clusterHolding(const GlyphRun& run, std::size_t offset) {
    // Finds the first cluster starting after the offset; the one before it is the last that starts
    // at or before it, and it holds the offset only if the offset is before its end, otherwise the
    // offset falls in a gap and nullptr results.
    const auto after = std::upper_bound(
        run.clusters.begin(), run.clusters.end(), offset,
        [](std::size_t o, const GlyphRun::Cluster& c) { return o < c.offset; });
    if (after == run.clusters.begin()) return nullptr;
    const GlyphRun::Cluster& c = *(after - 1);
    return offset < c.offset + c.length ? &c : nullptr;
}

}  // namespace

float GlyphRun::xAt(std::size_t offset) const {
    offset = std::min(offset, length);
    // Without clusters the caret sits at the paragraph's start edge: advance when right to left, 0
    // otherwise.
    if (clusters.empty()) return rightToLeft ? advance : 0;
    if (offset == 0) {
        const Cluster& first = clusters.front();
        return first.rightToLeft ? first.right : first.left;
    }
    // Looks up the unit before the caret, so offset 5 uses the cluster holding unit 4 and the
    // caret takes that cluster's direction, landing on its trailing edge when 5 is the cluster's
    // end.
    const Cluster* c = clusterHolding(*this, offset - 1);
    return c ? positionIn(*this, *c, offset) : (rightToLeft ? 0 : advance);
}

std::size_t GlyphRun::offsetAt(float x) const {
    std::size_t best = 0;
    // Offset 0 is the first candidate; each cluster then tests its stops from its start to its end
    // inclusive. The strict comparison keeps the earlier candidate on a tie.
    float bestDistance = std::fabs(x - xAt(0));
    for (const Cluster& c : clusters) {
        const auto first = std::lower_bound(stops.begin(), stops.end(), c.offset);
        for (auto s = first; s != stops.end() && *s <= c.offset + c.length; ++s) {
            const float distance = std::fabs(x - positionIn(*this, c, *s));
            if (distance < bestDistance) {
                bestDistance = distance;
                best = *s;
            }
        }
    }
    return best;
}

std::vector<std::pair<float, float>> GlyphRun::rangeExtents(std::size_t start,
                                                            std::size_t end) const {
    std::vector<std::pair<float, float>> pieces;
    for (const Cluster& c : clusters) {
        const std::size_t from = std::max<std::size_t>(start, c.offset);
        const std::size_t to = std::min<std::size_t>(end, c.offset + c.length);
        if (from >= to) continue;
        const float a = positionIn(*this, c, from), b = positionIn(*this, c, to);
        // Zero-width pieces are dropped; sorting by left edge then lets neighbours that touch or
        // overlap within 1e-3 merge, so (0, 10), (10, 20) and (30, 40) become (0, 20) and (30,
        // 40).
        if (a != b) pieces.emplace_back(std::min(a, b), std::max(a, b));
    }
    std::sort(pieces.begin(), pieces.end());
    std::vector<std::pair<float, float>> merged;
    for (const auto& piece : pieces) {
        if (!merged.empty() && piece.first <= merged.back().second + 1e-3f)
            merged.back().second = std::max(merged.back().second, piece.second);
        else
            merged.push_back(piece);
    }
    return merged;
}

float GlyphRun::prefixAdvance(std::size_t offset) const {
    float sum = 0;
    for (const Cluster& c : clusters) {
        if (c.offset >= offset) break;
        // Clusters wholly before the offset contribute their full width through fraction 1; the
        // cluster holding it contributes a share, and the loop stops at the first cluster starting
        // at or after the offset.
        sum += (c.right - c.left) * fractionInto(*this, c, offset);
    }
    return sum;
}

std::size_t GlyphRun::fitCount(float maxWidth) const {
    // A little slack, so a width measured from this run fits it despite rounding.
    const float limit = maxWidth + 1e-3f;
    std::size_t fits = 0;
    float whole = 0;  // the room of the clusters before `cluster`
    std::size_t cluster = 0;
    for (const std::uint32_t stop : stops) {
        // Moves past every cluster ending at or before this stop, adding its full width; the
        // cluster straddling the stop then adds its partial share. With two one-unit clusters 10
        // wide, stops 0, 1 and 2, and maxWidth 15, stop 1 uses 10 and fits, stop 2 uses 20 and
        // breaks, so the result is 1.
        while (cluster < clusters.size() && clusters[cluster].offset + clusters[cluster].length <= stop) {
            whole += clusters[cluster].right - clusters[cluster].left;
            ++cluster;
        }
        float used = whole;
        if (cluster < clusters.size() && clusters[cluster].offset < stop)
            used += (clusters[cluster].right - clusters[cluster].left) *
                    fractionInto(*this, clusters[cluster], stop);
        if (used > limit) break;
        fits = stop;
    }
    // With no stops at all, the whole length is reported as fitting whatever the width.
    return stops.empty() ? length : fits;
}

}  // namespace cw::graphics
