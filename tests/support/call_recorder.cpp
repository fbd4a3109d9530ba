/*
 * Totals the recorded batch sizes and answers the painter's queries about a square device with
 * equal resolution both ways, so drawing can be checked by counts.
 */
#include "call_recorder.h"

#include <numeric>

call_recorder::call_recorder(int size, int dpi) : QPaintEngine(QPaintEngine::AllFeatures), size(size), dpi(dpi) {}

int call_recorder::lines() const
{
    return std::accumulate(line_calls.begin(), line_calls.end(), 0);
}

int call_recorder::points() const
{
    return std::accumulate(point_calls.begin(), point_calls.end(), 0);
}

int call_recorder::metric(PaintDeviceMetric m) const
{
    switch (m) {
    case PdmWidth:
    case PdmHeight:
        return size;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return dpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // Qt expects this ratio in fixed point, so 1 is reported as 65536.
        return int(devicePixelRatioFScale());
    default:
        return 0;
    }
}
