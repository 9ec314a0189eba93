/*
 * Holds compile-time constants: the numbers by which a caller reaches a member, an interface or a
 * class of an Inventor object. DispatchObject keeps its members in a map keyed by DISPID, so a
 * call finds its handler when caller and object use the same number; the interface identifiers do
 * the same for QueryInterface and for connection points. A number has meaning only together with
 * the object it is sent to, which lets one value serve two kinds of object. Callers that pass
 * numbers directly never look up a name, so renumbering has to happen on both sides at once.
 */
#pragma once

#include "com/Guid.h"
#include "com/ComTypes.h"

// Every dispatch identifier and interface identifier the Inventor stand-in answers. Where the add-in
// relies on a value it is the one it calls; the rest (marked "ours") are this stand-in's own choice.
namespace inventor {

namespace dispid {

// Members every object or collection shares.
constexpr DISPID Item = 0;  // collections: Item(index or name); matrices: GetMatrixData
// Shares 0 with Item; 0 is also COM's DISPID_VALUE, the default member. This works because each
// object has its own member table: a collection can register 0 as Item and a matrix can register
// it as its data. One object cannot offer both, since the table has one entry per DISPID.
constexpr DISPID GetMatrixData = 0;
// The shared members use 0x7F0000xx, apart from the class ranges further down, so they can be
// added to an object without meeting one of its own members.
constexpr DISPID Count = 0x7F000006;
constexpr DISPID Type = 0x7F000003;
// A caller that passes the number uses Type, while one that asks GetIDsOfNames is sent here. An
// object has to hold entries under both values to serve both callers.
constexpr DISPID TypeByName = 0x7F0000F3;  // ours: where "Type" leads when looked up by name
constexpr DISPID GetReferenceKey = 0x7F000016;
constexpr DISPID Remove = 0x7F0000F4;  // ours: collections remove by index

// Application.
constexpr DISPID ActiveDocument = 0x3000101;
constexpr DISPID Documents = 0x3000103;
constexpr DISPID Quit = 0x3000109;
constexpr DISPID SilentOperation = 0x300010C;
constexpr DISPID ApplicationEvents = 0x3000112;
constexpr DISPID ScreenUpdating = 0x3000115;
constexpr DISPID ApplicationAddIns = 0x3000125;
constexpr DISPID MainFrameHWND = 0x300012A;
constexpr DISPID CommandManager = 0x300012D;
constexpr DISPID SoftwareVersion = 0x3000134;
constexpr DISPID TransientGeometry = 0x3000137;
constexpr DISPID TransientObjects = 0x3000139;
constexpr DISPID UserName = 0x300013D;
constexpr DISPID ApplicationOptions = 0x3000155;
constexpr DISPID UserInterfaceManager = 0x3000156;
constexpr DISPID Ready = 0x300015E;
// The batch mode saves this value, sets it and restores it, so the property needs a setter as well
// as a getter.
constexpr DISPID BatchOption = 0x300D712;         // integer property of the options object
constexpr DISPID TransactionManager = 0x3000145;  // ours
constexpr DISPID StartTransaction = 0x3005101;    // ours: (document, display name)
constexpr DISPID TransactionEnd = 0x3005201;      // ours
constexpr DISPID TransactionAbort = 0x3005202;    // ours

// Add-in site and add-ins.
constexpr DISPID SiteApplication = 0x3001401;
constexpr DISPID ItemById = 0x3001002;
constexpr DISPID AddInClassIdString = 0x3001003;  // ours

// Software version.
constexpr DISPID Major = 0x3003701;
constexpr DISPID Minor = 0x3003702;  // ours
constexpr DISPID DisplayVersion = 0x3003704;

// Documents.
constexpr DISPID DocumentsAdd = 0x3000301;
constexpr DISPID DocumentsOpen = 0x3000302;  // ours: open by file name
constexpr DISPID DocumentsOpenWithOptions = 0x3000303;
constexpr DISPID CloseAll = 0x3000304;

// Document.
constexpr DISPID DisplayName = 0x3000201;
constexpr DISPID FullFileName = 0x3000202;
constexpr DISPID DocumentType = 0x3000203;  // ours
constexpr DISPID Close = 0x3000207;
constexpr DISPID UnitsOfMeasure = 0x300022B;
constexpr DISPID ReferenceKeyManager = 0x3000238;
constexpr DISPID RevisionId = 0x300023E;
constexpr DISPID PutInternalNameAndRevisionId = 0x3000256;
constexpr DISPID InternalName = 0x3000267;
// Assemblies and parts give their component definition under different numbers, 0x6000102 and
// 0x5000102, so a caller has to know the kind of document before it asks.
constexpr DISPID AssemblyComponentDefinition = 0x6000102;
constexpr DISPID PartComponentDefinition = 0x5000102;

// Units of measure.
constexpr DISPID LengthUnits = 0x3003901;
constexpr DISPID MassUnits = 0x3003903;

// Reference keys.
constexpr DISPID KeyToString = 0x4004D05;

// Component definitions.
constexpr DISPID Occurrences = 0x4001134;
constexpr DISPID DefinitionDocument = 0x4001136;
constexpr DISPID Constraints = 0x6000201;
constexpr DISPID Joints = 0x600022D;
constexpr DISPID Features = 0x5000201;
constexpr DISPID Material = 0x500020A;
constexpr DISPID MassProperties = 0x500020C;
constexpr DISPID WorkPlanes = 0x5000210;         // ours
constexpr DISPID WorkAxes = 0x5000211;           // ours
constexpr DISPID WorkPoints = 0x5000212;         // ours
constexpr DISPID PartSurfaceBodies = 0x5000213;  // ours
// Reached from a part definition through Features; its Add takes a body and a matrix, which
// DocumentData keeps as a BaseFeatureData.
constexpr DISPID NonParametricBaseFeatures = 0x5000413;
constexpr DISPID NonParametricBaseFeaturesAdd = 0x500E901;
// In kilograms per cubic centimetre, as DocumentData holds it: 7850 kg/m^3 is 0.00785. The number
// lies in the material's range, beside MaterialName, and not among the mass properties.
constexpr DISPID Density = 0x3007803;
constexpr DISPID MaterialName = 0x3007801;  // ours

// Occurrences.
constexpr DISPID Definition = 0x4001333;
constexpr DISPID SubOccurrences = 0x4001335;
constexpr DISPID Transformation = 0x4001336;
constexpr DISPID SurfaceBodies = 0x4001338;
constexpr DISPID Name = 0x400133B;
constexpr DISPID Grounded = 0x400133D;
constexpr DISPID Visible = 0x400133E;
constexpr DISPID DefinitionDocumentType = 0x4001349;
constexpr DISPID BodyCapture = 0x400134E;
constexpr DISPID OccurrencePath = 0x4001350;
constexpr DISPID Flexible = 0x4001359;
constexpr DISPID Suppressed = 0x4001364;  // true: left out of the export
constexpr DISPID Adaptive = 0x4001365;    // ours
constexpr DISPID GetRenderStyle = 0x4001366;
constexpr DISPID OccurrencesAddByFileName = 0x4001141;  // ours: collection Add(document, matrix)
constexpr DISPID ParentOccurrence = 0x4001351;          // ours
constexpr DISPID OccurrenceDelete = 0x4001371;          // ours
// Proxy lookup: an occurrence gives the proxy of a definition's entity (ours).
constexpr DISPID CreateGeometryProxy = 0x4001362;

// Surface bodies.
constexpr DISPID Faces = 0x4002505;       // ours
constexpr DISPID Edges = 0x4002506;       // ours
constexpr DISPID Vertices = 0x4002507;    // ours
constexpr DISPID Volume = 0x4002508;      // ours
// Not interchangeable with Volume: this number lies in the range of Mass and CenterOfMass and is
// asked of the mass properties, while Volume is asked of a body.
constexpr DISPID MassVolume = 0x3008708;  // ours: mass properties' volume

// Matrix.
constexpr DISPID Invert = 0x4000835;
constexpr DISPID SetCoordinateSystem = 0x4000839;
constexpr DISPID PreMultiplyBy = 0x4000841;
// The order matters because matrix products do not commute. With column vectors, this * other
// applies `other` to a point first and the old matrix second.
constexpr DISPID TransformBy = 0x4000842;          // ours: this = this * other
constexpr DISPID SetToIdentity = 0x4000843;        // ours
// A loop counting from zero has to pass i + 1 and j + 1: the top left element is Cell(1, 1).
constexpr DISPID Cell = 0x4000844;                 // ours: Cell(row, column), 1-based
constexpr DISPID GetCoordinateSystem = 0x4000845;  // ours
constexpr DISPID MatrixCopy = 0x4000846;           // ours

// Point.
constexpr DISPID PointX = 0x4000933;
constexpr DISPID PointY = 0x4000934;
constexpr DISPID PointZ = 0x4000935;
constexpr DISPID PointTransformBy = 0x4000936;
constexpr DISPID TranslateBy = 0x4000937;
constexpr DISPID VectorTo = 0x4000939;
constexpr DISPID DistanceTo = 0x400093A;  // ours: point to point

// Vector.
constexpr DISPID VectorX = 0x4000A33;
constexpr DISPID VectorY = 0x4000A34;
constexpr DISPID VectorZ = 0x4000A35;
constexpr DISPID VectorTransformBy = 0x4000A36;
constexpr DISPID ScaleBy = 0x4000A37;
constexpr DISPID VectorLength = 0x4000A38;  // ours
constexpr DISPID Normalize = 0x4000A4B;
constexpr DISPID IsParallelTo = 0x4000A4D;
constexpr DISPID DotProduct = 0x4000A50;
constexpr DISPID CrossProduct = 0x4000A51;
constexpr DISPID VectorCopy = 0x4000A53;
constexpr DISPID AsUnitVector = 0x4000A54;  // ours

// Unit vector.
constexpr DISPID UnitVectorX = 0x4000B33;
constexpr DISPID UnitVectorY = 0x4000B34;
constexpr DISPID UnitVectorZ = 0x4000B35;
constexpr DISPID AsVector = 0x4000B36;  // ours

// Transient geometry.
constexpr DISPID CreateMatrix = 0x4004681;
constexpr DISPID CreatePoint = 0x4004685;
constexpr DISPID CreateVector = 0x4004687;
constexpr DISPID CreateUnitVector = 0x4004689;  // ours
constexpr DISPID CreateLine = 0x400468B;
constexpr DISPID CreatePlane = 0x4004691;

// Geometry: planes and lines.
constexpr DISPID PlaneRootPoint = 0x4000D33;
constexpr DISPID PlaneNormal = 0x4000D34;
constexpr DISPID PlaneIntersectWithCurve = 0x4000D39;
constexpr DISPID PlaneDistanceTo = 0x4000D3B;
// For an unbounded line, code::LineCurve, given by a point and a direction. A bounded segment,
// code::LineSegmentCurve, is described by its two end points instead and uses SegmentStartPoint
// and SegmentEndPoint.
constexpr DISPID LineRootPoint = 0x4000C33;
constexpr DISPID LineDirection = 0x4000C34;

// Geometry: other surfaces.
constexpr DISPID CylinderBasePoint = 0x4003803;
constexpr DISPID CylinderAxisVector = 0x4003804;
constexpr DISPID CylinderRadius = 0x4003805;  // ours
constexpr DISPID ConeBasePoint = 0x4003933;
constexpr DISPID ConeAxisVector = 0x4003934;
constexpr DISPID ConeHalfAngle = 0x4003935;  // ours
constexpr DISPID SphereCenterPoint = 0x4003A33;
constexpr DISPID SphereRadius = 0x4003A34;  // ours
constexpr DISPID TorusCenterPoint = 0x4003B33;
constexpr DISPID TorusAxisVector = 0x4003B34;
constexpr DISPID TorusMajorRadius = 0x4003B35;  // ours
constexpr DISPID TorusMinorRadius = 0x4003B36;  // ours

// Geometry: curves.
constexpr DISPID SegmentStartPoint = 0x4005203;
constexpr DISPID SegmentEndPoint = 0x4005204;
constexpr DISPID CircleCenter = 0x4001A33;
constexpr DISPID CircleNormal = 0x4001A34;
constexpr DISPID CircleRadius = 0x4001A35;  // ours
constexpr DISPID ArcCenter = 0x4005303;
constexpr DISPID ArcNormal = 0x4005304;
constexpr DISPID ArcRadius = 0x4005305;  // ours
constexpr DISPID EllipseCenter = 0x4001B33;
constexpr DISPID EllipseNormal = 0x4001B34;

// Entities (faces, edges, vertices, work features) and their proxies.
constexpr DISPID FaceSurfaceType = 0x4002937;
constexpr DISPID FaceGeometry = 0x400293E;
constexpr DISPID EdgeCurveType = 0x4002C40;
constexpr DISPID EdgeGeometry = 0x4002C3B;
constexpr DISPID VertexPoint = 0x4002D34;
// Work features need no type query, because the kind of feature fixes the geometry: a plane, a
// line or a point.
constexpr DISPID WorkPlanePlane = 0x5000609;
constexpr DISPID WorkAxisLine = 0x5001408;
constexpr DISPID WorkPointPoint = 0x5001D08;
constexpr DISPID EntityName = 0x4002940;            // ours: the fixture's datum name
constexpr DISPID ContainingOccurrence = 0x4002941;  // ours: the occurrence of a proxy

// Mass properties.
constexpr DISPID Mass = 0x3008703;
constexpr DISPID CenterOfMass = 0x3008706;
constexpr DISPID XYZMomentsOfInertia = 0x3008707;

// Colour style.
constexpr DISPID GetDiffuseColor = 0x3006C01;
constexpr DISPID GetSpecularColor = 0x3006C03;
constexpr DISPID GetEmissiveColor = 0x3006C05;
constexpr DISPID GetAmbientColor = 0x3006C07;
constexpr DISPID Opacity = 0x3006C09;
constexpr DISPID Shininess = 0x3006C0A;
constexpr DISPID StyleName = 0x3006C0B;  // ours

// Transient objects, name-value maps, translation context and data medium.
constexpr DISPID CreateTranslationContext = 0x3004901;
constexpr DISPID CreateDataMedium = 0x3004902;
constexpr DISPID CreateNameValueMap = 0x3004903;
constexpr DISPID NameValueMapAdd = 0x3004C01;
constexpr DISPID NameValueMapValue = 0x3004C02;
constexpr DISPID NameValueMapName = 0x3004C03;  // ours: Name(index)
constexpr DISPID ContextType = 0x3004A01;
constexpr DISPID DataMediumFileName = 0x3004B01;

// Translator add-ins.
constexpr DISPID HasSaveCopyAsOptions = 0x3003009;
constexpr DISPID SaveCopyAs = 0x300300B;
constexpr DISPID AddInActivated = 0x3003003;  // ours

// Constraints.
constexpr DISPID ConstraintSuppressed = 0x6000301;
constexpr DISPID ConstraintName = 0x6000304;
constexpr DISPID EntityOne = 0x6000306;
constexpr DISPID EntityTwo = 0x6000307;
constexpr DISPID AffectedOccurrenceOne = 0x600030E;
constexpr DISPID AffectedOccurrenceTwo = 0x600030F;
// The offset member depends on the kind of constraint and equals that kind's type code plus one:
// code::MateConstraint is 0x6000A00 and MateOffset is 0x6000A01. The member gives a parameter
// object; the number itself is read through ParameterValue, in centimetres, or in radians for an
// angle.
constexpr DISPID InsertOffset = 0x6000801;
constexpr DISPID MateOffset = 0x6000A01;
constexpr DISPID FlushOffset = 0x6000C01;
constexpr DISPID AngleParameter = 0x6000701;  // ours
constexpr DISPID ParameterValue = 0x3003B08;
constexpr DISPID ParameterName = 0x3003B09;  // ours

// Joints.
constexpr DISPID JointAffectedOccurrenceOne = 0x600A901;
constexpr DISPID JointAffectedOccurrenceTwo = 0x600A902;
constexpr DISPID JointDefinition = 0x600A903;
constexpr DISPID JointName = 0x600A907;
constexpr DISPID JointSuppressed = 0x600A90D;
constexpr DISPID JointType = 0x600A801;
constexpr DISPID OriginOne = 0x600A802;
constexpr DISPID OriginTwo = 0x600A803;
constexpr DISPID FlipAlignmentDirection = 0x600A804;  // Z reversal of side 2
constexpr DISPID FlipOriginDirection = 0x600A805;     // X reversal of side 2
constexpr DISPID Gap = 0x600A806;
constexpr DISPID AlignmentOne = 0x600A810;
constexpr DISPID AlignmentTwo = 0x600A811;
// The six members of origin two repeat those of origin one, each nine higher: the kind goes from
// 0x600A813 to 0x600A81C and the faces from 0x600A818 to 0x600A821. The kind is one of the joint
// origin codes, such as code::OffsetOrigin.
constexpr DISPID OriginOneKind = 0x600A813;
constexpr DISPID OriginOneOffsetXValue = 0x600A814;
constexpr DISPID OriginOneOffsetXGeometry = 0x600A815;
constexpr DISPID OriginOneOffsetYValue = 0x600A816;
constexpr DISPID OriginOneOffsetYGeometry = 0x600A817;
constexpr DISPID OriginOneFaces = 0x600A818;
constexpr DISPID OriginTwoKind = 0x600A81C;
constexpr DISPID OriginTwoOffsetXValue = 0x600A81D;
constexpr DISPID OriginTwoOffsetXGeometry = 0x600A81E;
constexpr DISPID OriginTwoOffsetYValue = 0x600A81F;
constexpr DISPID OriginTwoOffsetYGeometry = 0x600A820;
constexpr DISPID OriginTwoFaces = 0x600A821;
constexpr DISPID IntentGeometry = 0x7008301;
constexpr DISPID IntentPoint = 0x7008305;

// User interface: command manager, definitions, categories, bars, environments.
constexpr DISPID CommandCategories = 0x300331C;
constexpr DISPID ControlDefinitions = 0x300331D;
// Makes the command itself; ControlsAddButton then places a button for it on a bar. The definition
// is therefore separate from its controls, and ControlDelete concerns a control, not the command.
constexpr DISPID AddButtonDefinition = 0x3009B02;
constexpr DISPID ButtonEnabled = 0x3009A05;
constexpr DISPID DefinitionInternalName = 0x3009A06;  // ours
constexpr DISPID DefinitionDisplayName = 0x3009A07;   // ours
constexpr DISPID CategoriesAdd = 0x3009801;
constexpr DISPID CategoryAdd = 0x3009701;
constexpr DISPID CategoryInternalName = 0x3009702;  // ours
constexpr DISPID CommandBars = 0x300DD01;
constexpr DISPID Environments = 0x300DD04;
constexpr DISPID UserInterfaceEvents = 0x300DD0B;
constexpr DISPID CommandBarsAdd = 0x3008101;
constexpr DISPID CommandBarControls = 0x3008202;
constexpr DISPID CommandBarInternalName = 0x3008207;
constexpr DISPID ControlsAddButton = 0x3008303;
constexpr DISPID ControlsAddPopup = 0x3008309;
constexpr DISPID ControlDelete = 0x3008404;
constexpr DISPID ControlInternalName = 0x300840E;
constexpr DISPID DefaultMenuBar = 0x3007E11;
constexpr DISPID EnvironmentInternalName = 0x3007E12;  // ours

// Events fired at sinks.
constexpr DISPID OnReady = 0x3000621;
constexpr DISPID OnResetUserInterface = 0x3011201;
constexpr DISPID OnResetCommandBars = 0x3011202;
constexpr DISPID OnExecute = 0x3009C81;

}  // namespace dispid

namespace iid {

// An object answers these when they were registered with DispatchObject::answer, besides IUnknown
// and IDispatch. An object that should pass both as a document and as an assembly needs both
// identifiers registered.
constexpr IID Document = {0x70109AA1, 0x63C1, 0x11D2, {0xB7, 0x8B, 0x00, 0x60, 0xB0, 0xEC, 0x02, 0x0B}};
constexpr IID AssemblyDocument = {
    0x29F0D465, 0xC114, 0x11D2, {0xB7, 0x7F, 0x00, 0x60, 0xB0, 0xF1, 0x59, 0xEF}};
constexpr IID PartDocument = {0x29F0D463, 0xC114, 0x11D2, {0xB7, 0x7F, 0x00, 0x60, 0xB0, 0xF1, 0x59, 0xEF}};
constexpr IID AssemblyComponentDefinition = {
    0xAA044AA1, 0xD685, 0x11D3, {0xB7, 0xA0, 0x00, 0x60, 0xB0, 0xF1, 0x59, 0xEF}};
constexpr IID ComponentOccurrences = {
    0x5DF86024, 0x6B16, 0x11D3, {0xB7, 0x94, 0x00, 0x60, 0xB0, 0xF1, 0x59, 0xEF}};
constexpr IID TranslatorAddIn = {
    0x6ECCBC87, 0xA50D, 0x11D4, {0x8D, 0xE4, 0x00, 0x10, 0xB5, 0x41, 0xCA, 0xA8}};
constexpr IID Parameter = {0x916D7FDB, 0xCFE6, 0x4FB1, {0x89, 0x21, 0x69, 0x4D, 0xC9, 0xCD, 0x27, 0x93}};

// Ours, in one block: {4E56xxxx-5A11-4C0E-9D00-000000000001}.
constexpr IID ours(std::uint16_t n) {
    // Adds n to the low half of the first field, so ours(10) starts with 4E56000A, in hexadecimal.
    // As n has 16 bits, the sum cannot reach the 4E56 prefix. Each interface needs its own n,
    // since equal numbers would make two interfaces indistinguishable.
    return {0x4E560000u + n, 0x5A11, 0x4C0E, {0x9D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};
}
constexpr IID Application = ours(1);
constexpr IID ApplicationAddInSite = ours(2);
constexpr IID ApplicationAddInServer = ours(3);
constexpr IID PartComponentDefinition = ours(4);
constexpr IID ComponentOccurrence = ours(5);
constexpr IID Matrix = ours(6);
constexpr IID Point = ours(7);
constexpr IID Vector = ours(8);
constexpr IID UnitVector = ours(9);
constexpr IID MateConstraint = ours(10);
// A constraint seen through an occurrence answers the proxy's identifier instead of the plain one,
// so a caller that handles both has to query for both.
constexpr IID MateConstraintProxy = ours(11);
constexpr IID FlushConstraint = ours(12);
constexpr IID FlushConstraintProxy = ours(13);
constexpr IID InsertConstraint = ours(14);
constexpr IID InsertConstraintProxy = ours(15);
constexpr IID AngleConstraint = ours(16);
constexpr IID AngleConstraintProxy = ours(17);
constexpr IID ButtonDefinition = ours(18);
constexpr IID CommandBar = ours(19);
// Outgoing interfaces: an event source names them in DispatchObject::source, and a client passes
// the same identifier to FindConnectionPoint to connect its sink.
constexpr IID ApplicationEventsSink = ours(20);
constexpr IID UserInterfaceEventsSink = ours(21);
constexpr IID ButtonDefinitionSink = ours(22);
constexpr IID AssemblyJoint = ours(23);
constexpr IID RenderStyle = ours(24);
constexpr IID ApplicationAddIn = ours(25);

}  // namespace iid

namespace clsid {

// Identifies a translator among the application's add-ins. It names a class, unlike the interface
// identifier iid::TranslatorAddIn, which different translators can share.
constexpr CLSID StepTranslator = {
    0x90AF7F40, 0x0C01, 0x11D5, {0x8E, 0x83, 0x00, 0x10, 0xB5, 0x41, 0xCD, 0x80}};
constexpr CLSID StlTranslator = {
    0x533E9A98, 0xFC3B, 0x11D4, {0x8E, 0x7E, 0x00, 0x10, 0xB5, 0x41, 0xCD, 0x80}};
// The registry category Inventor's add-ins declare.
constexpr GUID AddInCategory = {0x39AD2B5C, 0x7A29, 0x11D6, {0x8E, 0x0A, 0x00, 0x10, 0xB5, 0x41, 0xCA, 0xA8}};

}  // namespace clsid

}  // namespace inventor
