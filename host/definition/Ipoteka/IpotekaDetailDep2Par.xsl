<?xml version="1.0" encoding="UTF-8"?>
<!-- The detail panel of a mortgage programme shows only: nothing of it goes back into the record. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template match="/*"><record/></xsl:template>
</xsl:stylesheet>
