namespace orvane{}
