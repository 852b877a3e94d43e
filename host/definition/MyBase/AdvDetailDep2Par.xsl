<?xml version="1.0" encoding="UTF-8"?>
<!-- Back from the detail panel of an own advert: the sale state chosen in the sale-mark box. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template match="/*">
    <params>
      <sale-mark><xsl:value-of select="adapter[@control = 'cbSaleMark']/@id"/></sale-mark>
    </params>
  </xsl:template>
</xsl:stylesheet>
