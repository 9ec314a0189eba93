#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

#include "vyr_toolkit/LiveCounter.h"
#include "vyr_toolkit/ToolkitApi.h"
#include "vyr_toolkit/VyrtTypes.h"

namespace vyr_toolkit {

class CadModel;
class CadUnit;

// Converts a CAD model tree into the XML text of the multibody import.
class VYR_TOOLKIT_API Cad2MB {
  public:
    // The five texts: the generator, the CAD system and its version, the date and time of the
    // export, the user, and the model's name. They are written as they are.
    Cad2MB(const boost::shared_ptr<CadModel>& root, const std::string& generator,
           const std::string& cadVersion, const std::string& dateTime, const std::string& user,
           const std::string& modelName);
    virtual ~Cad2MB();

    void setTolerances(double linear, double angular, double relative);

    // Fills `text` with the XML of the tree and the default CAD unit. A non-empty `target` is a file
    // that receives the same text; VYRT_FILE_OPEN_ERROR when it cannot be opened and
    // VYRT_FILE_WRITE_ERROR when the text did not reach it completely (the text is filled anyway).
    VyrtError writeToXML(std::string& text, const std::string& target) const;

    boost::shared_ptr<CadModel> getRoot() const { return root_; }

    // Reads a text written by writeToXML back into a tree: a converter with its texts, tolerances
    // and root model, and the units the text names in `units`. Null and VYRT_FILE_PARSE_ERROR when
    // the text is no such tree.
    static boost::shared_ptr<Cad2MB> readFromXML(VyrtError& status, const std::string& text, CadUnit& units);

    std::string generator;
    std::string cadVersion;
    std::string dateTime;
    std::string user;
    std::string modelName;
    double linearTolerance = 1e-5;
    double angularTolerance = 1e-5;
    double relativeTolerance = 1e-12;

  private:
    boost::shared_ptr<CadModel> root_;
    LiveCounter counter_{"Cad2MB"};
};

}  // namespace vyr_toolkit
