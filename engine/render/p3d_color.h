// The converters between the engine's colours and materials and their p3d messages. Colours
// travel as packed 32-bit words (alpha in the top byte), materials as four colours and the
// shininess; absent parts read as zeros.
#pragma once
#include "core/color.h"

namespace CvProtoBuf {
class Color;
class Material;
} // namespace CvProtoBuf

namespace CV50 {

struct TMaterial;

void ReadColorFromProto(const CvProtoBuf::Color& message, TColor32& color);
void ReadColorFromProto(const CvProtoBuf::Color& message, TColor& color);
void WriteColorToProto(const TColor32& color, CvProtoBuf::Color& message);
// Packs the float colour first (truncating each channel to its byte).
void WriteColorToProto(const TColor& color, CvProtoBuf::Color& message);
void ReadMaterialFromProto(const CvProtoBuf::Material& message, TMaterial& material);
void WriteMaterialToProto(const TMaterial& material, CvProtoBuf::Material& message);

} // namespace CV50
