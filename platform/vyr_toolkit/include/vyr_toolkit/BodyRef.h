/*
 * Combines a name, a transform and a shared body, so that several references can place one body
 * differently without copying it.
 */
#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

#include "vyr_toolkit/Body.h"
#include "vyr_toolkit/LiveCounter.h"
#include "vyr_toolkit/MBBase.h"
#include "vyr_toolkit/Transform.h"

namespace vyr_toolkit {

// A named, placed use of a body.
class VYR_TOOLKIT_API BodyRef : public MBBase, public Transform {
  public:
    ~BodyRef() override;
    BodyRef(const std::string& name, const boost::shared_ptr<Body>& body, const double* rotation,
            const double* translation, double scale);
    // Placed at the identity.
    BodyRef(const std::string& name, const boost::shared_ptr<Body>& body);
    boost::shared_ptr<Body> getBody() const;

  private:
    // Shared ownership keeps the body alive as long as this reference.
    boost::shared_ptr<Body> body_;
    // The MBBase part has its own counter as well.
    LiveCounter counter_{"BodyRef"};
};

}  // namespace vyr_toolkit
