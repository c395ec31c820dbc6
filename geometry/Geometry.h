#pragma once
// All geometry routines.

#include "geometry/GeoAngle.h"
#include "geometry/GeoClip.h"
#include "geometry/GeoCurve.h"
#include "geometry/GeoIntersect.h"
#include "geometry/GeoTangent.h"
#include "geometry/GeoVector.h"
