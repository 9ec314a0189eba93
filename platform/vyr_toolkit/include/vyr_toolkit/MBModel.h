#pragma once

#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <string>

#include "vyr_toolkit/LiveCounter.h"
#include "vyr_toolkit/MBBase.h"
#include "vyr_toolkit/MechanismSimplifier.h"
#include "vyr_toolkit/Subsystem.h"
#include "vyr_toolkit/VyrtTypes.h"

namespace vyr_toolkit {

// The root of a multibody model: its top subsystem, five descriptive texts (name, source, version,
// author, date) and the counter that numbers frames. The unit written to and read from the toolkit's
// XML file.
class VYR_TOOLKIT_API MBModel : public MBBase {
  public:
    ~MBModel() override;
    MBModel(const std::string& name, const std::string& source, const std::string& version,
            const std::string& author, const std::string& date, const boost::shared_ptr<Subsystem>& top);

    boost::shared_ptr<Subsystem> getTopSubsystem() const;
    // Advances the frame counter and answers its new value.
    int nextFrameId();

    // Writes the model as XML. The file appears whole or not at all: on failure nothing is left under
    // `path` (an existing file there stays as it was).
    VyrtError writeToXML(const std::string& path) const;
    // The model as XML text.
    VyrtError writeToXMLText(std::string& text) const;
    // Reads a model written by writeToXML; null and a status other than VYRT_NO_ERROR when the file is
    // missing, unreadable or not a valid model.
    static boost::shared_ptr<MBModel> readFromXML(VyrtError& status, const std::string& path,
                                                  MechanismSimplifier::Option option);
    static boost::shared_ptr<MBModel> readFromXMLBuffer(VyrtError& status, const char* data, std::size_t size,
                                                        MechanismSimplifier::Option option);

    const std::string& source() const { return source_; }
    const std::string& version() const { return version_; }
    const std::string& author() const { return author_; }
    const std::string& date() const { return date_; }

    int frameCounter;

  private:
    std::string source_;
    std::string version_;
    std::string author_;
    std::string date_;
    boost::shared_ptr<Subsystem> top_;
    LiveCounter counter_{"MBModel"};
};

}  // namespace vyr_toolkit
