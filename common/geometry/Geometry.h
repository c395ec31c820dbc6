#pragma once
// All geometry routines.

#include "common/geometry/GeoAngle.h"
#include "common/geometry/GeoClip.h"
#include "common/geometry/GeoCurve.h"
#include "common/geometry/GeoIntersect.h"
#include "common/geometry/GeoTangent.h"
#include "common/geometry/GeoVector.h"
