#include "XMLExporter.h"
#include "XMLWriter.h"
#include "mbixml.h"

// The weld map of the root assembly: which components are held rigidly to a group of others.
// Not built yet: no component counts as welded.
void XMLExporter::BuildWeldMap(ProMdl root) {
    (void)root;
}

// The constraints of one assembly's components; for now the element is written empty.
void XMLExporter::ExportConstraints(ProMdl assembly) {
    (void)assembly;
    writer->WriteStartTag(mbixml::CONSTRAINTS);
    writer->WriteEndTag(mbixml::CONSTRAINTS);
}
